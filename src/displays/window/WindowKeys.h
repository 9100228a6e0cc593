#pragma once
// The window's keyboard: SDL key and text events to the program's key codes. Keys that type a
// character (letters, digits, Hebrew letters under a Hebrew layout, Space) arrive as text, so
// that the active layout decides what they are; every other key the drill reads comes from
// its key event. Every code is a key of platform/KeySet.h or a character; "?" and Tab
// are handed on as themselves, for the window's TypedKeys to put F1 and F10 for them.

#include <SDL.h>

#include <string_view>
#include <vector>

namespace zorvin {

// The codes a key press gives: one code, the two codes of an extended key, or none (a key
// that types text, a modifier, a key the drill does not read).
std::vector<int> codesForKey(SDL_Keycode key, Uint16 mod);

// The codes of typed text: one code page 862 code per character that has one; other
// characters are dropped.
std::vector<int> codesForText(std::string_view utf8);

// Ctrl+Plus (or Ctrl+=) and Ctrl+Minus make the picture a step larger (1) or smaller (-1);
// 0 for every other key.
int sizeStep(SDL_Keycode key, Uint16 mod);

// Alt+Enter and F11 switch full screen instead of reaching the program.
bool isFullScreenToggle(SDL_Keycode key, Uint16 mod);

}  // namespace zorvin
