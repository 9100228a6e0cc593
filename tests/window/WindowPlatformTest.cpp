// The window display in this process, on SDL's dummy video driver: its picture, blink, keys
// typed ahead and the ways it ends.

#include "displays/window/ScriptedWindow.h"
#include "displays/window/WindowPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "displays/render/Blink.h"
#include "displays/render/ScreenCells.h"
#include "platform/Errors.h"
#include "platform/ScreenMeaning.h"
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
        render::ScreenCopy copy;
        return pictureMismatch({shot.rgba, shot.width, shot.height}, window.scale(),
                               render::viewOf(screen, copy));
    }
};

TEST_F(WindowPlatformTest, ThePictureShowsEveryCellAtEveryScale) {
    for (int columns : {80, 40}) {
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(columns) + " columns at scale " + std::to_string(scale));
            WindowOptions options;
            options.scale = scale;
            WindowPlatform window(options);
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
    WindowPlatform window(options);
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
    WindowPlatform window(WindowOptions{});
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

// "?" and Tab, typed or tapped, reach the program as F1 and F10; F5, whose scan code is the
// code of "?", stays F5. The event log has the codes the program read.
TEST_F(WindowPlatformTest, StandInsReachTheProgramAsF1AndF10) {
    std::ostringstream events;
    WindowPlatform window(WindowOptions{}, &events);
    Screen screen;
    window.attach(screen);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "a?");
    SDL_PushEvent(&text);
    for (const SDL_Keycode sym : {SDLK_TAB, SDLK_F5}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    const std::vector<int> expected = {97, 0, 0x3B, 0, 0x44, 0, 0x3F};
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        got.push_back(window.readKey());
    }
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(window.keyWaiting());
    std::vector<int> logged;
    std::istringstream lines(events.str());
    for (std::string line; std::getline(lines, line);) {
        if (const auto at = line.find(" key "); at != std::string::npos) {
            logged.push_back(std::stoi(line.substr(at + 5)));
        }
    }
    EXPECT_EQ(logged, expected);
}

TEST_F(WindowPlatformTest, AClickOrTapTypesTheKeysOfWhatStandsThere) {
    WindowOptions options;
    options.scale = 2;
    WindowPlatform window(options);
    Screen screen;
    window.attach(screen);
    // A menu of two lines (rows 9 and 10, from 0), the second highlighted.
    ScreenMeaning& m = screen.meaning();
    m.kind = ScreenKind::Menu;
    m.choices = {makeChoice(1, "one", {2, 9, 76, 9}, {0, 0x48, 13}),
                 makeChoice(2, "two", {2, 10, 76, 10}, {13})};
    // The one window open in this process, whose renderer turns window pixels into the
    // picture's.
    Uint32 id = 0;
    for (Uint32 n = 1; n < 10000 && id == 0; ++n) {
        id = SDL_GetWindowFromID(n) != nullptr ? n : 0;
    }
    ASSERT_NE(id, 0U);
    auto click = [id](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    struct TapCase {
        int x;  // in the picture's 640x400 pixels
        int y;
        std::vector<int> keys;
    };
    const std::vector<TapCase> cases = {
        {320, 9 * 16 + 8, {0, 0x48, 13}},
        {320, 10 * 16 + 15, {13}},
        {3 * 8, 9 * 16, {0, 0x48, 13}},  // the first cell of the line
        {1 * 8 + 7, 9 * 16, {}},         // just left of it
        {320, 11 * 16, {}},              // below the list
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The window shows the picture at twice its size: the point is given in its pixels.
        click(c.x * 2, c.y * 2);
        window.delay(1);  // takes the click in without waiting for a key
        std::vector<int> got;
        while (window.keyWaiting()) {
            got.push_back(window.readKey());
        }
        EXPECT_EQ(got, c.keys);
    }
    // On a 40-column screen a cell is twice as wide.
    screen.setTextMode(40);
    screen.meaning().choices = {makeChoice(1, "one", {20, 3, 20, 3}, {'1'})};
    click(2 * (20 * 16 + 1), 2 * (3 * 16 + 1));
    window.delay(1);
    ASSERT_TRUE(window.keyWaiting());
    EXPECT_EQ(window.readKey(), '1');
}

TEST_F(WindowPlatformTest, CtrlMinusAndCtrlPlusStepTheWindowWithinTheScreen) {
    WindowOptions options;
    options.scale = 2;
    WindowPlatform window(options);
    Screen screen;
    window.attach(screen);
    auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&e);
    };
    key(SDLK_MINUS);
    // X types the key's character too.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "-");
    SDL_PushEvent(&text);
    window.delay(1);
    EXPECT_FALSE(window.keyWaiting()) << "the size keys are not the pupil's keys";
    window.present();
    EXPECT_EQ(window.scale(), 1);
    key(SDLK_MINUS);
    window.delay(1);
    window.present();
    EXPECT_EQ(window.scale(), 1) << "never smaller than the picture";
    // The dummy display is too small for a second step: Ctrl+Plus stays within it.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int fits = std::max(1, std::min((usable.w * 9 / 10) / 640, (usable.h * 9 / 10) / 400));
    for (int i = 0; i < 6; ++i) {
        key(SDLK_EQUALS);
        window.delay(1);
    }
    window.present();
    EXPECT_EQ(window.scale(), fits);
}

TEST_F(WindowPlatformTest, TonesSoundThroughSdlAudio) {
    const std::string file = ::testing::TempDir() + "zorvin-window-tone.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        WindowPlatform window(WindowOptions{});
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
    WindowPlatform window(WindowOptions{});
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
    ScriptedWindow window(WindowOptions{}, keys, dumps, &events);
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

// Closed at a wait, the live window and a scripted one both end the run with code 0, and their
// one way out, finish, writes the exit once.
TEST_F(WindowPlatformTest, AClosedWindowEndsTheRunAndFinishWritesItsExit) {
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "live");
        std::istringstream keys("x y");
        std::ostringstream dumps;
        std::ostringstream events;
        std::unique_ptr<Platform> display;
        if (scripted) {
            display = std::make_unique<ScriptedWindow>(WindowOptions{}, keys, dumps, &events);
        } else {
            display = std::make_unique<WindowPlatform>(WindowOptions{}, &events);
        }
        Screen screen;
        display->attach(screen);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        try {
            display->keyWaiting();
            display->readKey();
            FAIL() << "the run went on after the window closed";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(display->finish(0), "");
        display->finish(1);
        EXPECT_EQ(events.str().find(" key "), std::string::npos) << events.str();
        EXPECT_TRUE(events.str().ends_with(" exit 0\n")) << events.str();
        EXPECT_EQ(events.str().find(" exit 1"), std::string::npos) << events.str();
    }
}

}  // namespace
}  // namespace zorvin::test
