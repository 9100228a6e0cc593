/*
 * Decides from the bytes which encoding a file uses and decodes its lines to Unicode. Detection
 * makes one pass for the letter counts of the single-byte sets and a second for UTF-8 sequences,
 * then compares the tallies, UTF-8 first. Decoding takes the encoding it is given and reports no
 * failure: what it cannot read becomes kNotACharacter. Both judge a UTF-8 sequence by wellFormed,
 * so a byte counted as an error in detection is one that is replaced in decoding.
 */
#include "passage/TextEncoding.h"

#include <array>

#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Codes 128-255 of Windows-1255; 0 where the code page defines no character.
constexpr std::array<char16_t, 128> kWindows1255 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0,      0x2039, 0,      0,      0,      0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0,      0x203A, 0,      0,      0,      0,       //
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  //
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  //
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,  //
    0x05B8, 0x05B9, 0,      0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,  //
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,  //
    0x05F4, 0,      0,      0,      0,      0,      0,      0,       //
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,  //
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,  //
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,  //
    0x05E8, 0x05E9, 0x05EA, 0,      0,      0x200E, 0x200F, 0,       //
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// A well-formed sequence is also a shortest form of a scalar value.
bool wellFormed(long cp, std::size_t length) {
    if (cp < 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        return false;
    }
    // The least value for each length rules out padded forms: 0x2F written in two bytes is
    // refused, as two bytes must hold 0x80 or more. Length 1 is refused too, so callers must deal
    // with ASCII themselves.
    return (length == 2 && cp >= 0x80) || (length == 3 && cp >= 0x800) ||
           (length == 4 && cp >= 0x10000);
}

}  // namespace

EncodingGuess detectEncoding(std::string_view bytes) {
    EncodingGuess guess;
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        guess.byteOrderMark = true;
        // The mark is itself a well-formed sequence; left in, it would count as one in favour of
        // UTF-8.
        bytes.remove_prefix(kByteOrderMark.size());
    }
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // These counts also take in the bytes of UTF-8 text, where the second byte of a Hebrew
        // letter can fall in 128-154; they matter only when the UTF-8 test below fails.
        guess.cp862Letters += b >= 128 && b <= 154 ? 1 : 0;
        guess.windowsLetters += b >= 224 && b <= 250 ? 1 : 0;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const long cp = decodeUtf8(bytes, i);
        if (wellFormed(cp, i - start)) {
            ++guess.utf8Sequences;
        } else {
            ++guess.utf8Errors;
            // Going on from the next byte, and not from where decodeUtf8 stopped, lets a good
            // sequence that begins inside the bad one still count.
            i = start + 1;
        }
    }
    // Ten sequences with nine errors pass as UTF-8, ten with ten do not. A marked file with no
    // errors passes even when the rest is ASCII alone.
    if ((guess.byteOrderMark && guess.utf8Errors == 0) ||
        (guess.utf8Sequences > 0 && guess.utf8Errors < guess.utf8Sequences)) {
        guess.encoding = TextEncoding::Utf8;
    } else if (guess.windowsLetters > guess.cp862Letters) {
        guess.encoding = TextEncoding::Windows1255;
    } else {
        guess.encoding = TextEncoding::Cp862;
    }
    return guess;
}

std::optional<TextEncoding> encodingNamed(std::string_view name) {
    const std::string n = lower(name);
    if (n == "cp862" || n == "862" || n == "ibm862") {
        return TextEncoding::Cp862;
    }
    if (n == "utf-8" || n == "utf8") {
        return TextEncoding::Utf8;
    }
    if (n == "windows-1255" || n == "cp1255" || n == "1255") {
        return TextEncoding::Windows1255;
    }
    return std::nullopt;
}

std::string_view encodingTitle(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Windows1255:
            return "Windows-1255";
        case TextEncoding::Cp862:
            break;
    }
    return "code page 862";
}

std::u32string decodeLine(std::string_view bytes, TextEncoding encoding) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (encoding == TextEncoding::Utf8) {
            const std::size_t start = i;
            const long cp = decodeUtf8(bytes, i);
            if (b >= 0x80 && !wellFormed(cp, i - start)) {
                out.push_back(kNotACharacter);
                // One replacement stands for one bad byte, so the column of a later character
                // depends on how many bad bytes come before it.
                i = start + 1;
            } else {
                out.push_back(static_cast<char32_t>(cp));
            }
            continue;
        }
        ++i;
        if (encoding == TextEncoding::Windows1255 && b >= 0x80) {
            const char16_t c = kWindows1255[b - 0x80];
            out.push_back(c == 0 ? kNotACharacter : static_cast<char32_t>(c));
        } else {
            out.push_back(kCp862ToUnicode[b]);
        }
    }
    return out;
}

}  // namespace zorvin
