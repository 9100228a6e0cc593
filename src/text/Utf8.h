#pragma once
// The one UTF-8 decoder of the program. Text from outside arrives whole (a file, a literal, a
// file name) or a byte at a time (a terminal's keys); both read it through utf8Prefix, which
// says how far the bytes in hand go towards a character.

#include <cstddef>
#include <string_view>

namespace zorvin {

struct Utf8Prefix {
    enum class Kind {
        Char,       // cp is the character; length its bytes
        Truncated,  // the bytes end inside a sequence that is well formed so far (length of them)
        Malformed,  // a bad lead (length 1), a bad continuation at byte length, or a whole
                    // sequence that is overlong, a surrogate or past U+10FFFF (its length)
    };
    Kind kind = Kind::Malformed;
    char32_t cp = 0;
    std::size_t length = 1;
};

// The length a lead byte announces (1 to 4), or 0 for a byte that cannot begin a character.
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

// What the bytes at the start of s (not empty) hold.
constexpr Utf8Prefix utf8Prefix(std::string_view s) {
    using Kind = Utf8Prefix::Kind;
    const auto b0 = static_cast<unsigned char>(s[0]);
    const std::size_t length = utf8SequenceLength(b0);
    if (length == 0) {
        return {Kind::Malformed, 0, 1};
    }
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = b0 & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= s.size()) {
            return {Kind::Truncated, 0, k};
        }
        const auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80) {
            return {Kind::Malformed, 0, k};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The shortest form only (an overlong C1 81 is no "A"), and no surrogate or value past
    // U+10FFFF: those are malformed too.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {Kind::Malformed, cp, length};
    }
    return {Kind::Char, cp, length};
}

// Decodes the UTF-8 sequence that starts at s[i] and moves i past it. A malformed sequence
// (overlong forms, surrogates and values past U+10FFFF included) gives -1: i then moves past its
// lead byte only, or to the end when the text stops inside it.
constexpr long decodeUtf8(std::string_view s, std::size_t& i) {
    const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(s[i]));
    if (length == 0) {
        ++i;
        return -1;
    }
    // A text that stops inside a sequence ends there, whatever its last bytes are.
    if (i + length > s.size()) {
        i = s.size();
        return -1;
    }
    const Utf8Prefix p = utf8Prefix(s.substr(i, length));
    if (p.kind != Utf8Prefix::Kind::Char) {
        ++i;
        return -1;
    }
    i += length;
    return static_cast<long>(p.cp);
}

}  // namespace zorvin
