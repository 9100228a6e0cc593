// Key to picture in the window: a key event goes into SDL's queue, the waiting key read wakes
// and takes it, the screen changes, and the next wait presents the new picture; and the
// present alone. Runs on whatever video driver SDL finds (an X server, or
// SDL_VIDEODRIVER=dummy).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "displays/window/WindowPlatform.h"
#include "screen/Screen.h"

namespace {

using zorvin::Screen;

void fill(Screen& screen, int shift) {
    for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= screen.width(); ++c) {
            screen.setCell(c, r, static_cast<std::uint8_t>(128 + (c + r + shift) % 27),
                           static_cast<zorvin::Attr>(0x10 + (r + shift) % 7));
        }
    }
}

void pushKey() {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "a");
    SDL_PushEvent(&e);
}

// range(0): cells changed per key (1, or the whole screen); range(1): the window's scale.
void BM_KeyToPicture(benchmark::State& state) {
    zorvin::WindowOptions options;
    options.mute = true;
    options.scale = static_cast<int>(state.range(1));
    zorvin::WindowPlatform window(options);
    Screen screen;
    window.attach(screen);
    fill(screen, 0);
    window.present();
    int shift = 0;
    for (auto _ : state) {
        pushKey();
        benchmark::DoNotOptimize(window.readKey());
        ++shift;
        if (state.range(0) == 1) {
            screen.setCell(40, 12, static_cast<std::uint8_t>(128 + shift % 27), 0x1E);
        } else {
            fill(screen, shift);
        }
        window.present();
    }
}
BENCHMARK(BM_KeyToPicture)
    ->ArgsProduct({{1, 2000}, {1, 2, 3}})
    ->ArgNames({"cells", "scale"})
    ->Unit(benchmark::kMicrosecond);

// The present alone, the screen changed between presents. range(0): cells changed (0: only
// the blink's half moves, over a blinking word; 1; or the whole screen); range(1): the
// window's scale.
void BM_Present(benchmark::State& state) {
    zorvin::WindowOptions options;
    options.mute = true;
    options.scale = static_cast<int>(state.range(1));
    zorvin::WindowPlatform window(options);
    Screen screen;
    window.attach(screen);
    fill(screen, 0);
    for (int c = 10; c <= 20; ++c) {
        screen.setCell(c, 5, 'B', 0x9E);
    }
    std::uint64_t blinkMs = 0;
    window.present(blinkMs);
    int shift = 0;
    for (auto _ : state) {
        ++shift;
        if (state.range(0) == 0) {
            blinkMs += 250;  // the next half of the blink
        } else if (state.range(0) == 1) {
            screen.setCell(40, 12, static_cast<std::uint8_t>(128 + shift % 27), 0x1E);
        } else {
            fill(screen, shift);
        }
        window.present(blinkMs);
    }
}
BENCHMARK(BM_Present)
    ->ArgsProduct({{0, 1, 2000}, {1, 2, 3}})
    ->ArgNames({"cells", "scale"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
