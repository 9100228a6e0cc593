#pragma once
// Every named key the program can be handed, once: what the key is called, the codes it
// arrives as, and how a headless key script types it. Each display (terminal, window, page,
// key script) maps what it receives into this set, and hands on no other named key (a key
// script's "#N" still types any code). Characters (printable ASCII, Hebrew letters as code page
// 862, and the control codes a terminal's Ctrl+letter types) are their own codes and are not
// listed.

#include <array>
#include <string_view>

#include "platform/KeyCodes.h"

namespace zorvin::keys {

struct NamedKey {
    std::string_view name;
    bool extended;  // arrives as 0 and then code
    int code;       // the plain code, or the scan code of an extended key
    // How a key script types it: the key's own token where the script language names it,
    // otherwise its codes in the "#N" form, which the language already has for any code.
    std::string_view token;
};

inline constexpr std::array<NamedKey, 27> kKeySet = {{
    {"Enter", false, kEnter, "Enter"},
    {"Esc", false, kEsc, "Esc"},
    {"Space", false, kSpace, "Space"},
    {"Tab", false, kTab, "Tab"},
    {"Backspace", false, kBackspace, "Backspace"},
    {"F1", true, kF1, "F1"},
    {"F2", true, kF2, "F2"},
    {"F3", true, kF3, "F3"},
    {"F4", true, kF4, "F4"},
    {"F5", true, kF5, "F5"},
    {"F6", true, kF6, "F6"},
    {"F7", true, kF7, "F7"},
    {"F8", true, kF8, "F8"},
    {"F9", true, kF9, "F9"},
    {"F10", true, kF10, "F10"},
    {"Up", true, kUp, "Up"},
    {"Down", true, kDown, "Down"},
    {"Left", true, kLeft, "Left"},
    {"Right", true, kRight, "Right"},
    {"Home", true, kHome, "Home"},
    {"End", true, kEnd, "End"},
    {"PgUp", true, kPgUp, "PgUp"},
    {"PgDn", true, kPgDn, "PgDn"},
    {"Insert", true, kInsert, "#0+#82"},
    {"Delete", true, kDelete, "#0+#83"},
    {"F11", true, kF11, "#0+#133"},
    {"F12", true, kF12, "#0+#134"},
}};

// The key of the set that arrives as these codes, or null.
constexpr const NamedKey* findKey(bool extended, int code) {
    for (const NamedKey& key : kKeySet) {
        if (key.extended == extended && key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

// The key of the set that a key script names with token, or null ("#N" forms name none).
constexpr const NamedKey* keyOfToken(std::string_view token) {
    for (const NamedKey& key : kKeySet) {
        if (key.token == token && !token.starts_with('#')) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace zorvin::keys
