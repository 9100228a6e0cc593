// The window's keyboard: which SDL keys and texts give which key codes.

#include "displays/window/WindowKeys.h"

#include <gtest/gtest.h>

#include "platform/KeySet.h"

#include <string>
#include <vector>

namespace zorvin {
namespace {

using Codes = std::vector<int>;

struct KeyCase {
    SDL_Keycode key;
    Uint16 mod;
    Codes codes;
};

TEST(WindowKeys, EveryKeyTheDrillReadsFromItsKeyEvent) {
    const std::vector<KeyCase> cases = {
        {SDLK_F1, KMOD_NONE, {0, 0x3B}},
        {SDLK_F2, KMOD_NONE, {0, 0x3C}},
        {SDLK_F10, KMOD_NONE, {0, 0x44}},
        {SDLK_UP, KMOD_NONE, {0, 0x48}},
        {SDLK_DOWN, KMOD_NONE, {0, 0x50}},
        {SDLK_LEFT, KMOD_NONE, {0, 0x4B}},
        {SDLK_RIGHT, KMOD_NONE, {0, 0x4D}},
        {SDLK_HOME, KMOD_NONE, {0, 0x47}},
        {SDLK_END, KMOD_NONE, {0, 0x4F}},
        {SDLK_PAGEUP, KMOD_NONE, {0, 0x49}},
        {SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}},
        {SDLK_ESCAPE, KMOD_NONE, {27}},
        {SDLK_RETURN, KMOD_NONE, {13}},
        {SDLK_KP_ENTER, KMOD_NONE, {13}},
        // Tab is handed on as itself: the window's typed keys put F10 for it.
        {SDLK_TAB, KMOD_NONE, {9}},
        {SDLK_BACKSPACE, KMOD_NONE, {8}},
        // The keypad moves while Num Lock is off and types digits (as text) while it is on.
        {SDLK_KP_8, KMOD_NONE, {0, 0x48}},
        {SDLK_KP_3, KMOD_NONE, {0, 0x51}},
        {SDLK_KP_8, KMOD_NUM, {}},
        // Characters come from text input, not from their keys.
        {SDLK_a, KMOD_NONE, {}},
        {SDLK_1, KMOD_NONE, {}},
        {SDLK_SPACE, KMOD_NONE, {}},
        // Modifiers alone, keys the drill does not read, and the full-screen switches.
        {SDLK_LSHIFT, KMOD_LSHIFT, {}},
        {SDLK_F12, KMOD_NONE, {}},
        {SDLK_F11, KMOD_NONE, {}},
        {SDLK_RETURN, KMOD_LALT, {}},
        {SDLK_KP_ENTER, KMOD_RALT, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " mod " + std::to_string(c.mod));
        EXPECT_EQ(codesForKey(c.key, c.mod), c.codes);
    }
}

// Every key SDL can report, under each modifier that changes what the window makes of it,
// gives nothing or one key of the set; characters come only as text.
TEST(WindowKeys, EveryKeyEventLandsInTheKeySet) {
    std::vector<SDL_Keycode> all;
    for (int c = 0; c < 128; ++c) {
        all.push_back(c);
    }
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        all.push_back(SDL_SCANCODE_TO_KEYCODE(sc));
    }
    for (const SDL_Keycode key : all) {
        for (const Uint16 mod : {KMOD_NONE, KMOD_NUM, KMOD_LSHIFT, KMOD_LALT, KMOD_LCTRL}) {
            const Codes codes = codesForKey(key, mod);
            SCOPED_TRACE("keycode " + std::to_string(key) + " mod " + std::to_string(mod));
            if (codes.empty()) {
                continue;
            }
            const bool extended = codes.size() == 2 && codes[0] == 0;
            ASSERT_TRUE(extended || codes.size() == 1);
            EXPECT_NE(keys::findKey(extended, codes.back()), nullptr);
        }
    }
}

TEST(WindowKeys, FullScreenIsF11OrAltEnter) {
    EXPECT_TRUE(isFullScreenToggle(SDLK_F11, KMOD_NONE));
    EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_RALT));
    EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(isFullScreenToggle(SDLK_F10, KMOD_LALT));
}

TEST(WindowKeys, CtrlPlusAndCtrlMinusStepTheSize) {
    struct SizeCase {
        SDL_Keycode key;
        Uint16 mod;
        int step;
    };
    for (const SizeCase& c :
         {SizeCase{SDLK_PLUS, KMOD_LCTRL, 1}, SizeCase{SDLK_EQUALS, KMOD_RCTRL, 1},
          SizeCase{SDLK_KP_PLUS, KMOD_LCTRL, 1}, SizeCase{SDLK_MINUS, KMOD_LCTRL, -1},
          SizeCase{SDLK_KP_MINUS, KMOD_RCTRL, -1},
          // Without Ctrl they are the pupil's keys; Ctrl+Alt is left alone.
          SizeCase{SDLK_MINUS, KMOD_NONE, 0}, SizeCase{SDLK_EQUALS, KMOD_LSHIFT, 0},
          SizeCase{SDLK_MINUS, KMOD_LCTRL | KMOD_LALT, 0}, SizeCase{SDLK_a, KMOD_LCTRL, 0}}) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " mod " + std::to_string(c.mod));
        EXPECT_EQ(sizeStep(c.key, c.mod), c.step);
    }
}

TEST(WindowKeys, TextGivesCodePage862Codes) {
    struct TextCase {
        std::string text;
        Codes codes;
    };
    const std::vector<TextCase> cases = {
        {"a", {97}},
        {"F", {70}},
        {" ", {32}},
        {"3", {51}},
        // "?" is handed on as itself, also among other characters (the window's typed keys
        // put F1 for it).
        {"?", {63}},
        {"a?b", {97, 63, 98}},
        // Under a Hebrew layout the yes and no keys type kaf and lamed.
        {"כ", {139}},
        {"ל", {140}},
        {"שלום", {153, 140, 133, 141}},
        // Characters the code page lacks, control characters and broken UTF-8 type nothing.
        {"€", {}},
        {"\x01", {}},
        {"\x7F", {}},
        {"\xC3", {}},
        {"a\xFF"
         "b",
         {97, 98}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(codesForText(c.text), c.codes);
    }
}

}  // namespace
}  // namespace zorvin
