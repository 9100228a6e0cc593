#pragma once
// Code page 862 is the program's one character set: every text, file and cell holds its bytes.
// Unicode appears only at the edges (terminal, screen dumps, key input) and in source literals,
// which the _cp suffix turns into code page 862 bytes while compiling.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Utf8.h"

namespace zorvin {

// The glyph each code shows on a PC text screen. Code 0 shows as a blank.
inline constexpr std::array<char32_t, 256> kCp862ToUnicode = {
    U' ',
    U'\u263A',
    U'\u263B',
    U'\u2665',
    U'\u2666',
    U'\u2663',
    U'\u2660',
    U'\u2022',
    U'\u25D8',
    U'\u25CB',
    U'\u25D9',
    U'\u2642',
    U'\u2640',
    U'\u266A',
    U'\u266B',
    U'\u263C',
    U'\u25BA',
    U'\u25C4',
    U'\u2195',
    U'\u203C',
    U'\u00B6',
    U'\u00A7',
    U'\u25AC',
    U'\u21A8',
    U'\u2191',
    U'\u2193',
    U'\u2192',
    U'\u2190',
    U'\u221F',
    U'\u2194',
    U'\u25B2',
    U'\u25BC',
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'\u2302',
    // 128-154: alef to tav, final forms in their alphabetical places.
    U'\u05D0',
    U'\u05D1',
    U'\u05D2',
    U'\u05D3',
    U'\u05D4',
    U'\u05D5',
    U'\u05D6',
    U'\u05D7',
    U'\u05D8',
    U'\u05D9',
    U'\u05DA',
    U'\u05DB',
    U'\u05DC',
    U'\u05DD',
    U'\u05DE',
    U'\u05DF',
    U'\u05E0',
    U'\u05E1',
    U'\u05E2',
    U'\u05E3',
    U'\u05E4',
    U'\u05E5',
    U'\u05E6',
    U'\u05E7',
    U'\u05E8',
    U'\u05E9',
    U'\u05EA',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// The code for a Unicode character, or -1 when code page 862 has none. U+2400 (the
// "symbol for null") stands for code 0 in source texts; control characters map to themselves.
constexpr int unicodeToCp862(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<int>(cp);
    }
    if (cp == U'\u2400') {
        return 0;
    }
    for (int i = 1; i < 256; ++i) {
        if (i >= 32 && i < 127) {
            continue;
        }
        if (kCp862ToUnicode[static_cast<std::size_t>(i)] == cp) {
            return i;
        }
    }
    return -1;
}

// Appends the UTF-8 form of code page 862 code c to out.
void appendUtf8(std::string& out, std::uint8_t c);
void appendUtf8CodePoint(std::string& out, char32_t cp);
// Whole texts: code page 862 bytes to UTF-8, and UTF-8 to code page 862 (characters without a
// code become '?').
std::string cp862ToUtf8(std::string_view text);
std::string utf8ToCp862(std::string_view utf8);

namespace detail {

template <std::size_t N>
struct FixedString {
    char chars[N]{};
    constexpr FixedString(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = s[i];
        }
    }
};

// Texts hold at most 255 characters; the array keeps a terminating NUL after them.
inline constexpr std::size_t kMaxLiteral = 255;

struct Converted {
    std::array<char, kMaxLiteral + 1> bytes{};
    std::size_t length = 0;
};

template <std::size_t N>
constexpr Converted convertUtf8(const FixedString<N>& s) {
    Converted out;
    const std::string_view text(s.chars, N - 1);  // without the terminating NUL
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = decodeUtf8(text, i);
        if (cp < 0) {
            throw "malformed UTF-8 in a code page 862 literal";
        }
        const int code = unicodeToCp862(static_cast<char32_t>(cp));
        if (code < 0) {
            throw "character without a code page 862 code";
        }
        if (out.length >= kMaxLiteral) {
            throw "code page 862 literal longer than 255 characters";
        }
        out.bytes[out.length++] = static_cast<char>(static_cast<unsigned char>(code));
    }
    return out;
}

template <FixedString S>
struct Cp862Literal {
    static constexpr Converted value = convertUtf8(S);
};

}  // namespace detail

// "שלום"_cp is the code page 862 form of a UTF-8 literal, made while compiling.
template <detail::FixedString S>
constexpr std::string_view operator""_cp() {
    return std::string_view(detail::Cp862Literal<S>::value.bytes.data(),
                            detail::Cp862Literal<S>::value.length);
}

}  // namespace zorvin
