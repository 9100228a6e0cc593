#pragma once
// Which character set a passage or dictionary file is written in, told from its bytes.
//
// The rule, in order:
//   1. A file whose bytes hold at least one multi-byte UTF-8 sequence and fewer malformed bytes
//      than such sequences is UTF-8; so is a file that begins with the UTF-8 byte order mark
//      and has no malformed byte. (A mark before bytes that are mostly not UTF-8 is ignored.)
//   2. Otherwise the bytes that are Hebrew letters in each single-byte set are counted: codes
//      128-154 in code page 862, codes 224-250 in Windows-1255. More of the second kind make
//      the file Windows-1255; anything else (ASCII alone included) is code page 862.
// UTF-8 and Windows-1255 files are in reading order; code page 862 files in visual order. A
// teacher whose file the rule reads wrongly states its encoding instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvin {

enum class TextEncoding { Cp862, Utf8, Windows1255 };

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Cp862;
    bool byteOrderMark = false;      // the file begins with EF BB BF
    bool stated = false;             // the teacher named the encoding
    std::size_t cp862Letters = 0;    // bytes 128-154
    std::size_t windowsLetters = 0;  // bytes 224-250
    std::size_t utf8Sequences = 0;   // well-formed multi-byte sequences
    std::size_t utf8Errors = 0;      // bytes that start no well-formed sequence
};

EncodingGuess detectEncoding(std::string_view bytes);

// "cp862", "utf-8" or "windows-1255" (also "utf8", "cp1255", "1255", "862"), any case.
std::optional<TextEncoding> encodingNamed(std::string_view name);
// The name a teacher reads in reports: "code page 862", "UTF-8", "Windows-1255".
std::string_view encodingTitle(TextEncoding encoding);
// True for the encodings whose files hold Hebrew in reading order.
inline bool isReadingOrder(TextEncoding encoding) {
    return encoding != TextEncoding::Cp862;
}

// One line of a reading-order file as Unicode characters. A byte that is not a character of
// the encoding becomes U+FFFD, which has no form on the screen.
std::u32string decodeLine(std::string_view bytes, TextEncoding encoding);

inline constexpr char32_t kNotACharacter = U'\uFFFD';

}  // namespace zorvin
