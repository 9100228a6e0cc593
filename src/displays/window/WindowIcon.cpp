/*
 * Scales the font's alef into a square RGBA picture by looking up, for each pixel, the glyph bit
 * it falls on.
 */
#include "displays/window/WindowIcon.h"

#include <cstddef>

#include "displays/render/Glyphs.h"
#include "displays/render/Palette.h"

namespace zorvin {

namespace {

constexpr std::uint8_t kAlef = 128;
constexpr int kLetter = 14;  // yellow
constexpr int kPaper = 1;    // blue

}  // namespace

std::vector<std::uint8_t> iconRgba(int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    const render::Glyph& glyph = render::cp862Glyphs()[kAlef];
    // For size 64, down is 4 and across 8, so 16 rows and 8 columns both fill 64 pixels. A size
    // under 16 would make both divisors 0.
    const int down = size / render::kGlyphHeight;  // the 8x16 glyph stretched to a square
    const int across = 2 * down;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int gy = y / down;
            const int gx = x / across;
            // The leftmost column is the glyph byte's high bit. Pixels left over by an uneven size
            // lie past the glyph and become paper.
            const bool on = gy < render::kGlyphHeight && gx < render::kGlyphWidth &&
                            ((glyph[static_cast<std::size_t>(gy)] << gx) & 0x80) != 0;
            const render::Rgb c = render::kPalette[on ? kLetter : kPaper];
            std::uint8_t* px = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = 0xFF;
        }
    }
    return out;
}

}  // namespace zorvin
