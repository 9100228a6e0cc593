/*
 * Converts between code page 862 bytes and UTF-8, going through the code point both ways: the
 * glyph table outward, its reverse search inward.
 */
#include "text/Cp862.h"

namespace zorvin {

void appendUtf8CodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Six low bits go into each following byte, the rest into the lead: U+05D0 becomes D7 90.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf8(std::string& out, std::uint8_t c) {
    appendUtf8CodePoint(out, kCp862ToUnicode[c]);
}

std::string cp862ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        appendUtf8(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

std::string utf8ToCp862(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // decodeUtf8 moves i on by at least one byte even when it fails, so the loop ends. A bad
        // lead is skipped alone: E2 28 A1 gives "?(?".
        const long cp = decodeUtf8(utf8, i);
        const int code = cp < 0 ? -1 : unicodeToCp862(static_cast<char32_t>(cp));
        out.push_back(code < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(code)));
    }
    return out;
}

}  // namespace zorvin
