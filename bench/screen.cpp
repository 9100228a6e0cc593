// Costs of the heaviest toolkit operations on the in-memory screen: the whole opening
// animation of the largest box, and whole-screen copies out and back.

#include <benchmark/benchmark.h>

#include "screen/Boxes.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"
#include "support/FakePlatform.h"
#include "text/Cp862.h"

namespace {

using zorvin::cornerXY;
using zorvin::operator""_cp;
using zorvin::Screen;

// Reads screen.width(), so the text mode must be set first. Each letter differs from its
// neighbours in the row and column: cell (1, 1) gets 'a' + 2, a 'c', and (2, 1) a 'd'. The
// attribute changes by row, from 0x10 to 0x16.
void fill(Screen& screen) {
    for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= screen.width(); ++c) {
            screen.setCell(c, r, static_cast<std::uint8_t>('a' + (c + r) % 26),
                           static_cast<zorvin::Attr>(0x10 + r % 7));
        }
    }
}

void BM_OpenLargestBox(benchmark::State& state) {
    zorvin::test::FakePlatform platform;
    Screen screen;
    platform.attach(screen);
    zorvin::Console console{screen, platform};
    screen.setTextMode(80);
    const std::string_view title = " עטק רחב "_cp;
    const std::string_view footer = "Esc - האיצי   הריחבל  Enter -ו ↑↓ םיציחב שמתשה "_cp;
    // Nothing is closed between passes, so from the second pass on the box opens over its own
    // finished picture.
    for (auto _ : state) {
        zorvin::openBox(console, cornerXY(1, 1), cornerXY(80, 25), 0x1F,
                        {title, zorvin::Align::Centre, 0x1E},
                        {footer, zorvin::Align::Centre, 0x1E});
        // Reading one cell of the result keeps the compiler from treating the drawing as unused
        // work.
        benchmark::DoNotOptimize(screen.charAt(40, 13));
    }
    // platform outlives the loop, so its frames add up over all passes; kAvgIterations divides the
    // sum by the passes and gives frames per opening.
    state.counters["frames"] =
        benchmark::Counter(platform.frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenLargestBox);

void BM_CloseLargestBox(benchmark::State& state) {
    zorvin::test::FakePlatform platform;
    Screen screen;
    platform.attach(screen);
    zorvin::Console console{screen, platform};
    screen.setTextMode(80);
    fill(screen);
    const auto tl = cornerXY(1, 1);
    const auto br = cornerXY(80, 25);
    // Taken once, outside the timing, while the screen holds only the fill pattern; every pass
    // closes onto this same block.
    const zorvin::ScreenBlock block = zorvin::saveBlock(screen, tl, br);
    for (auto _ : state) {
        zorvin::closeBox(console, tl, br, 0x1F, block);
        benchmark::DoNotOptimize(screen.charAt(40, 13));
    }
}
BENCHMARK(BM_CloseLargestBox);

void BM_SaveRestoreScreen(benchmark::State& state) {
    Screen screen;
    screen.setTextMode(80);
    fill(screen);
    // A window smaller than the screen is in force while the whole screen is saved and restored.
    screen.setWindow(5, 5, 70, 20);
    for (auto _ : state) {
        zorvin::ScreenSave save = zorvin::saveScreen(screen);
        zorvin::restoreScreen(screen, save);
        benchmark::DoNotOptimize(screen.charAt(40, 13));
    }
}
BENCHMARK(BM_SaveRestoreScreen);

void BM_SaveRestoreBlock(benchmark::State& state) {
    Screen screen;
    screen.setTextMode(80);
    fill(screen);
    for (auto _ : state) {
        // Corners count from 1 and are inclusive, so the block is 80 x 25 = 2000 cells.
        const zorvin::ScreenBlock block =
            zorvin::saveBlock(screen, cornerXY(1, 1), cornerXY(80, 25));
        zorvin::restoreBlock(screen, block);
        benchmark::DoNotOptimize(screen.charAt(40, 13));
    }
}
BENCHMARK(BM_SaveRestoreBlock);

}  // namespace
