#pragma once
// The 8x16 picture of every code page 862 code, as a PC's text mode draws it: 16 rows of
// 8 pixels, top row first, leftmost pixel in the high bit. Taken from GNU Unifont while
// building.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorvin::render {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// Indexed by code; code 0 is a blank.
const std::array<Glyph, 256>& cp862Glyphs();

// The font's own glyphs of the Hebrew points U+05B0-U+05C7, indexed by code point - U+05B0:
// each stands where it goes over, in or under a letter of the same cell (a glyph of a sign
// that takes a place of its own, such as maqaf, is there too but never drawn over a letter).
inline constexpr char32_t kFirstPoint = 0x05B0;
inline constexpr std::size_t kPointGlyphs = 0x05C7 - 0x05B0 + 1;
const std::array<Glyph, kPointGlyphs>& pointGlyphs();

}  // namespace zorvin::render
