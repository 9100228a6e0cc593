#pragma once
// The 8x16 picture of every code page 862 code, as a PC's text mode draws it: 16 rows of
// 8 pixels, top row first, leftmost pixel in the high bit. Taken from GNU Unifont while
// building.

#include <array>
#include <cstdint>

namespace zorvin::render {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// Indexed by code; code 0 is a blank.
const std::array<Glyph, 256>& cp862Glyphs();

}  // namespace zorvin::render
