/*
 * Translates SDL keys and text into the program's codes without keeping any state. A key press
 * goes through codesForKey and typed characters through codesForText; a key that types text gives
 * nothing in the first, so that it is not entered twice.
 */
#include "displays/window/WindowKeys.h"

#include "platform/KeyCodes.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

std::vector<int> extended(int scan) {
    return {keys::kExtended, scan};
}

// The navigation keys of the keypad, which type digits only while Num Lock is on.
std::vector<int> keypadKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7:
            return extended(keys::kHome);
        case SDLK_KP_8:
            return extended(keys::kUp);
        case SDLK_KP_9:
            return extended(keys::kPgUp);
        case SDLK_KP_4:
            return extended(keys::kLeft);
        case SDLK_KP_6:
            return extended(keys::kRight);
        case SDLK_KP_1:
            return extended(keys::kEnd);
        case SDLK_KP_2:
            return extended(keys::kDown);
        case SDLK_KP_3:
            return extended(keys::kPgDn);
        default:
            return {};
    }
}

}  // namespace

bool isFullScreenToggle(SDL_Keycode key, Uint16 mod) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (mod & KMOD_ALT) != 0);
}

std::vector<int> codesForKey(SDL_Keycode key, Uint16 mod) {
    // Tested before the switch, where Alt+Enter would otherwise count as a plain Enter.
    if (isFullScreenToggle(key, mod)) {
        return {};
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        // Relies on F1 to F10 being consecutive in SDL and in the program's codes: F3 becomes kF1
        // + 2.
        return extended(keys::kF1 + static_cast<int>(key - SDLK_F1));
    }
    switch (key) {
        case SDLK_UP:
            return extended(keys::kUp);
        case SDLK_DOWN:
            return extended(keys::kDown);
        case SDLK_LEFT:
            return extended(keys::kLeft);
        case SDLK_RIGHT:
            return extended(keys::kRight);
        case SDLK_HOME:
            return extended(keys::kHome);
        case SDLK_END:
            return extended(keys::kEnd);
        case SDLK_PAGEUP:
            return extended(keys::kPgUp);
        case SDLK_PAGEDOWN:
            return extended(keys::kPgDn);
        case SDLK_ESCAPE:
            return {keys::kEsc};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return {keys::kEnter};
        case SDLK_TAB:
            return {keys::kTab};
        case SDLK_BACKSPACE:
            return {keys::kBackspace};
        default:
            break;
    }
    // With Num Lock on, the keypad's digits come as text events, so nothing is returned for them
    // here.
    if ((mod & KMOD_NUM) == 0) {
        return keypadKey(key);
    }
    return {};
}

std::vector<int> codesForText(std::string_view utf8) {
    std::vector<int> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // decodeUtf8 moves i past what it read; the loop has no other step forward, even for
        // characters it skips.
        const long cp = decodeUtf8(utf8, i);
        if (cp < 0x20 || cp == 0x7F) {
            continue;  // malformed, or a control character: no key types it as text
        }
        // Characters without a code page 862 code are left out, so the result can be shorter than
        // the text, or empty.
        const int code = unicodeToCp862(static_cast<char32_t>(cp));
        if (code > 0) {
            codes.push_back(code);
        }
    }
    return codes;
}

int sizeStep(SDL_Keycode key, Uint16 mod) {
    // Either Ctrl key will do, but Alt held as well rules the step out.
    if ((mod & KMOD_CTRL) == 0 || (mod & KMOD_ALT) != 0) {
        return 0;
    }
    switch (key) {
        case SDLK_PLUS:
        // On layouts where plus is a shifted "=", the key event carries "=", so both count as
        // larger.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return 1;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return -1;
        default:
            return 0;
    }
}

}  // namespace zorvin
