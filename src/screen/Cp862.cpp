/*
 * Converts between code page 862 bytes and UTF-8. Going out, a byte is looked up in
 * kCp862ToUnicode and its code point encoded in one to four bytes; coming back, sequences are
 * decoded here and the code points handed to unicodeToCp862. Input that is malformed or has no
 * code becomes a '?', so the way back can lose text.
 */
#include "screen/Cp862.h"

namespace zorvin {

// The ranges are tested from the smallest up, as each test relies on the ones before it. For 0x5D0
// the second branch gives 0xC0 | 0x17 = 0xD7 and 0x80 | 0x10 = 0x90.
void appendUtf8CodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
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
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        // Tested before the loop reads ahead, so that utf8[i + k] stays inside the text; a
        // sequence cut off by the end gives one '?' and ends the conversion.
        if (i + extra >= utf8.size()) {
            out.push_back('?');
            break;
        }
        bool wellFormed = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            wellFormed = wellFormed && (b & 0xC0) == 0x80;
            // Each continuation byte adds six bits: D7 90 starts as 0x17 and becomes 0x17 << 6 |
            // 0x10 = 0x5D0.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!wellFormed) {
            // A lead byte without its continuation bytes: one '?', then go on after the lead.
            out.push_back('?');
            ++i;
            continue;
        }
        i += extra + 1;
        const int code = unicodeToCp862(cp);
        out.push_back(code < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(code)));
    }
    return out;
}

}  // namespace zorvin
