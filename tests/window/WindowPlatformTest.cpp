// The window display in this process, on SDL's dummy video driver: its picture, blink, keys
// typed ahead and the ways it ends.

#include "platform/window/WindowPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Errors.h"
#include "platform/render/Blink.h"
#include "platform/render/ScreenCells.h"
#include "screen/Screen.h"
#include "support/PictureCheck.h"

namespace zorvin::test {
namespace {

class WindowPlatformTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // A screen of every code in many colours, with a blinking word on row 3.
    static void fill(Screen& screen) {
        for (int row = 1; row <= Screen::kRows; ++row) {
            for (int col = 1; col <= screen.width(); ++col) {
                const int i = row * 80 + col;
                screen.setCell(col, row, static_cast<std::uint8_t>(i), static_cast<Attr>(i % 128));
            }
        }
        for (int col = 2; col <= 6; ++col) {
            screen.setCell(col, 3, static_cast<std::uint8_t>('A' + col), 0x9E);
        }
    }

    std::string mismatch(WindowPlatform& window, const Screen& screen) {
        window.present();
        const WindowPlatform::Snapshot shot = window.snapshot();
        std::vector<std::uint8_t> bytes;
        return pictureMismatch({shot.rgba, shot.width, shot.height}, window.scale(),
                               render::viewOf(screen, bytes));
    }
};

TEST_F(WindowPlatformTest, ThePictureShowsEveryCellAtEveryScale) {
    for (int columns : {80, 40}) {
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(columns) + " columns at scale " + std::to_string(scale));
            WindowOptions options;
            options.scale = scale;
            WindowPlatform window(options, nullptr, nullptr, nullptr);
            Screen screen;
            window.attach(screen);
            screen.setTextMode(columns);
            window.setMode(columns);
            fill(screen);
            ASSERT_EQ(window.scale(), scale);
            window.present();
            const WindowPlatform::Snapshot shot = window.snapshot();
            EXPECT_EQ(shot.width, 640 * scale);
            EXPECT_EQ(shot.height, 400 * scale);
            EXPECT_EQ(mismatch(window, screen), "");
        }
    }
}

TEST_F(WindowPlatformTest, BlinkingCellsChangeEveryHalfPeriodAndNothingElseDoes) {
    WindowOptions options;
    options.scale = 1;
    WindowPlatform window(options, nullptr, nullptr, nullptr);
    Screen screen;
    window.attach(screen);
    fill(screen);
    window.present(0);
    const std::vector<std::uint8_t> shown = window.snapshot().rgba;
    window.present(render::kBlinkHalfPeriodMs);
    const std::vector<std::uint8_t> hidden = window.snapshot().rgba;
    window.present(2 * render::kBlinkHalfPeriodMs);
    EXPECT_EQ(window.snapshot().rgba, shown);

    ASSERT_EQ(shown.size(), hidden.size());
    int changedOutside = 0;
    int changedInside = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
        const int x = static_cast<int>((i / 4) % 640);
        const int y = static_cast<int>((i / 4) / 640);
        const bool blinkingCell = y / 16 == 2 && x / 8 >= 1 && x / 8 <= 5;
        const bool changed = !std::equal(&shown[i], &shown[i] + 4, &hidden[i]);
        (blinkingCell ? changedInside : changedOutside) += changed ? 1 : 0;
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 0);
}

TEST_F(WindowPlatformTest, KeysTypedAheadAreReadInOrder) {
    WindowPlatform window(WindowOptions{}, nullptr, nullptr, nullptr);
    Screen screen;
    window.attach(screen);
    auto text = [](const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", s);
        SDL_PushEvent(&e);
    };
    auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    text("a");
    key(SDLK_F10);
    text("כ");
    key(SDLK_a);                  // its character came as text already
    key(SDLK_RETURN, KMOD_LALT);  // full screen, not a key for the drill
    key(SDLK_ESCAPE);
    EXPECT_TRUE(window.keyWaiting());
    const std::vector<int> expected = {97, 0, 0x44, 139, 27};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        got.push_back(window.readKey());
    }
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(window.keyWaiting());
}

TEST_F(WindowPlatformTest, TonesSoundThroughSdlAudio) {
    const std::string file = ::testing::TempDir() + "zorvin-window-tone.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        WindowPlatform window(WindowOptions{}, nullptr, nullptr, nullptr);
        Screen screen;
        window.attach(screen);
        window.playTone(440, 200);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> samples((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    // The tone's 200 ms at the device's rate, 16-bit samples: well over 5000 bytes, not all
    // silent.
    EXPECT_GT(samples.size(), 5000u);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](char c) { return c != 0; }));
}

TEST_F(WindowPlatformTest, ClosingTheWindowEndsTheRunInOrder) {
    WindowPlatform window(WindowOptions{}, nullptr, nullptr, nullptr);
    Screen screen;
    window.attach(screen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    try {
        window.readKey();
        FAIL() << "the key read went on after the window closed";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(WindowPlatformTest, AScriptedRunTakesItsKeysFromTheScriptOnly) {
    std::istringstream keys("x snap y");
    std::ostringstream dumps;
    std::ostringstream events;
    WindowPlatform window(WindowOptions{}, &keys, &dumps, &events);
    Screen screen;
    window.attach(screen);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "q");
    SDL_PushEvent(&e);  // the real keyboard is not heard
    window.delay(300);
    EXPECT_EQ(window.readKey(), 'x');
    EXPECT_EQ(window.readKey(), 'y');
    EXPECT_THROW(window.readKey(), ScriptEnded);
    window.finish(4);
    EXPECT_EQ(dumps.str().rfind("screen 80x25 ", 0), 0u);
    // The virtual clock of the headless display: the delay took 300 ms and no real time.
    EXPECT_EQ(events.str(), "0 delay 300\n300 key 120\n300 key 121\n300 exit 4\n");
    EXPECT_EQ(window.clockMs(), 300u);
}

}  // namespace
}  // namespace zorvin::test
