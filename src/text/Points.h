#pragma once
// Hebrew points (niqqud): the vowel points, dagesh, shin and sin dots, rafe and meteg that a
// pointed passage carries on its letters. Code page 862 has no points, so a stored text keeps
// each one right after its letter as two bytes: code 26, then the low byte of the point's code
// point (U+05B0 is 26 B0). Code 26 ends every text read from a file, so no line of a code page
// 862 file can hold the pair; only a reading-order file turned into visual order does. Every
// walk over a stored text counts a letter with its points as one character, one cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvin {

inline constexpr char kPointLead = 26;
// Points one cell carries: enough for a shin with its dot, dagesh, vowel and meteg.
inline constexpr int kMaxCellPoints = 4;

// The points that combine with the letter before them. U+05BE (maqaf), U+05C0 (paseq), U+05C3
// (sof pasuq) and U+05C6 stand on their own and are not among them.
constexpr bool isPointCode(char32_t c) {
    return c >= 0x05B0 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6;
}
// The second byte of a stored point pair.
constexpr bool isPointByte(std::uint8_t b) {
    return isPointCode(0x0500 + static_cast<char32_t>(b));
}
constexpr char32_t pointCodeOf(std::uint8_t b) {
    return 0x0500 + static_cast<char32_t>(b);
}

// Whether a point pair starts at index i of a stored text.
constexpr bool pointPairAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && text[i] == kPointLead &&
           isPointByte(static_cast<std::uint8_t>(text[i + 1]));
}

// The points on one cell, in the order they follow the letter; 0 ends the list.
struct CellPoints {
    std::array<std::uint8_t, kMaxCellPoints> bytes{};

    constexpr bool empty() const { return bytes[0] == 0; }
    constexpr int count() const {
        int n = 0;
        while (n < kMaxCellPoints && bytes[static_cast<std::size_t>(n)] != 0) {
            ++n;
        }
        return n;
    }
    // False when the cell holds as many as it can already (the point is left out).
    constexpr bool add(std::uint8_t b) {
        const int n = count();
        if (n == kMaxCellPoints) {
            return false;
        }
        bytes[static_cast<std::size_t>(n)] = b;
        return true;
    }
    constexpr char32_t code(int i) const { return pointCodeOf(bytes[static_cast<std::size_t>(i)]); }
    bool operator==(const CellPoints&) const = default;
};

// Characters of a stored text, a letter and its points counted once.
constexpr std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pointPairAt(text, i)) {
            ++i;
        } else {
            ++n;
        }
    }
    return n;
}

// Bytes of the first chars characters of text, the points of the last one included.
constexpr std::size_t bytesOfChars(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < text.size()) {
        if (pointPairAt(text, i)) {
            i += 2;
            continue;
        }
        if (n == chars) {
            break;
        }
        ++n;
        ++i;
    }
    return i;
}

// The points that stand right after index i (the letter's own byte) of a stored text, and the
// index after them.
constexpr CellPoints pointsAfter(std::string_view text, std::size_t i, std::size_t* end = nullptr) {
    CellPoints points;
    std::size_t j = i + 1;
    while (pointPairAt(text, j)) {
        points.add(static_cast<std::uint8_t>(text[j + 1]));
        j += 2;
    }
    if (end) {
        *end = j;
    }
    return points;
}

}  // namespace zorvin
