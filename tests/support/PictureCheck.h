#pragma once
// Checks a picture of the text screen against its cells: every cell's pixels must be its
// glyph's pattern in its foreground and background colours, at the picture's scale.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "displays/render/CellRenderer.h"
#include "displays/render/Glyphs.h"
#include "displays/render/Palette.h"

namespace zorvin::test {

// The 16 colours of a PC text screen as a VGA shows them, written out here rather than taken
// from the renderer, so that a wrong colour in its palette shows as a wrong pixel.
inline constexpr render::Rgb kVgaColours[16] = {
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
};

struct Picture {
    std::span<const std::uint8_t> rgba;  // 4 bytes a pixel, R G B A
    int width = 0;
    int height = 0;
};

inline std::string colourName(const std::uint8_t* px) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", px[0], px[1], px[2]);
    return buf;
}

inline bool sameColour(const std::uint8_t* px, const render::Rgb& c) {
    return px[0] == c.r && px[1] == c.g && px[2] == c.b;
}

// How one cell looks in the picture: 1 when it shows its glyph, 0 when it shows its background
// only (a blinking character in its hidden half), -1 when it shows neither. The cursor may add
// its underline to either.
inline int cellLook(const Picture& pic, int scale, const render::CellView& view, int col, int row,
                    std::string& why) {
    const std::size_t at = static_cast<std::size_t>(row) * view.columns + col;
    const std::uint8_t ch = view.cells[at].ch;
    const std::uint8_t attr = view.cells[at].attr;
    const render::Glyph& glyph = render::cp862Glyphs()[ch];
    // Foreground in the low four bits, background in the next three; the top bit blinks.
    const render::Rgb fg = kVgaColours[attr & 0x0F];
    const render::Rgb bg = kVgaColours[(attr >> 4) & 0x07];
    const int across = (render::kPictureWidth / view.columns / render::kGlyphWidth) * scale;
    const bool cursorHere = col == view.cursorCol && row == view.cursorRow;
    bool asGlyph = true;
    bool asBlank = true;
    for (int y = 0; y < render::kGlyphHeight * scale; ++y) {
        const int gy = y / scale;
        const bool underline = cursorHere && (gy == 13 || gy == 14);
        for (int x = 0; x < render::kGlyphWidth * across; ++x) {
            const int gx = x / across;
            const int px = col * render::kGlyphWidth * across + x;
            const int py = row * render::kGlyphHeight * scale + y;
            const std::uint8_t* p =
                pic.rgba.data() + (static_cast<std::size_t>(py) * pic.width + px) * 4;
            const bool on = ((glyph[static_cast<std::size_t>(gy)] << gx) & 0x80) != 0;
            if (underline && sameColour(p, fg)) {
                continue;
            }
            if (!sameColour(p, on ? fg : bg)) {
                asGlyph = false;
            }
            if (!sameColour(p, bg)) {
                asBlank = false;
            }
            if (!asGlyph && !asBlank) {
                why = "pixel " + std::to_string(px) + "," + std::to_string(py) + " is " +
                      colourName(p);
                return -1;
            }
        }
    }
    return asGlyph ? 1 : 0;
}

// Whether any cell of the row carries Hebrew points: such a row is drawn in its own layout,
// which pointsMismatch checks.
inline bool pointedRow(const render::CellView& view, int row) {
    for (int col = 0; col < view.columns; ++col) {
        const auto at = static_cast<std::size_t>(row * view.columns + col);
        if (at < view.points.size() && !view.points[at].empty()) {
            return true;
        }
    }
    return false;
}

// Empty when every cell of the view is drawn right in pic at scale (the picture starting at its
// top-left corner); otherwise the first cell that is not. A cell may show as its background
// only when its character blinks or has no pixels. Rows of pointed text are left out.
inline std::string pictureMismatch(const Picture& pic, int scale, const render::CellView& view) {
    if (pic.width < render::kPictureWidth * scale || pic.height < render::kPictureHeight * scale) {
        return "picture " + std::to_string(pic.width) + "x" + std::to_string(pic.height) +
               " is smaller than the screen at scale " + std::to_string(scale);
    }
    for (int row = 0; row < render::kTextRows; ++row) {
        if (pointedRow(view, row)) {
            continue;
        }
        for (int col = 0; col < view.columns; ++col) {
            std::string why;
            const int look = cellLook(pic, scale, view, col, row, why);
            const std::uint8_t attr =
                view.cells[static_cast<std::size_t>(row) * view.columns + col].attr;
            if (look == 0 && (attr & 0x80) == 0) {
                bool blankGlyph = true;
                const std::uint8_t ch =
                    view.cells[static_cast<std::size_t>(row) * view.columns + col].ch;
                for (std::uint8_t bits : render::cp862Glyphs()[ch]) {
                    blankGlyph = blankGlyph && bits == 0;
                }
                if (!blankGlyph) {
                    return "cell " + std::to_string(col + 1) + "," + std::to_string(row + 1) +
                           ": shows its background only";
                }
            }
            if (look < 0) {
                return "cell " + std::to_string(col + 1) + "," + std::to_string(row + 1) + ": " +
                       why;
            }
        }
    }
    return {};
}

// Foreground pixels of a cell in glyph rows from to to (inclusive).
inline int litPixels(const Picture& pic, int scale, const render::CellView& view, int col, int row,
                     int from, int to) {
    const std::uint8_t attr = view.cells[static_cast<std::size_t>(row) * view.columns + col].attr;
    const render::Rgb fg = render::kPalette[static_cast<std::size_t>(coloursOf(attr).foreground)];
    const int width = render::kPictureWidth / view.columns * scale;
    int lit = 0;
    for (int y = from * scale; y < (to + 1) * scale; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = col * width + x;
            const int py = row * render::kGlyphHeight * scale + y;
            lit += sameColour(pic.rgba.data() + (static_cast<std::size_t>(py) * pic.width + px) * 4,
                              fg)
                       ? 1
                       : 0;
        }
    }
    return lit;
}

// Empty when every letter that carries points shows them where a reader looks for them: the
// vowels and the meteg under the letter (the cell's bottom rows, under the letters' line), the
// holam, the shin and sin dots and the rafe over it (its top rows, over the letters' line).
inline std::string pointsMismatch(const Picture& pic, int scale, const render::CellView& view) {
    for (int row = 0; row < render::kTextRows; ++row) {
        for (int col = 0; col < view.columns; ++col) {
            const auto at = static_cast<std::size_t>(row * view.columns + col);
            if (at >= view.points.size() || view.points[at].empty()) {
                continue;
            }
            bool under = false;
            bool over = false;
            for (int k = 0; k < view.points[at].count(); ++k) {
                const char32_t p = view.points[at].code(k);
                const bool above = p == 0x05B9 || p == 0x05BA || p == 0x05BF || p == 0x05C1 ||
                                   p == 0x05C2 || p == 0x05C4;
                over = over || above;
                under = under || (!above && p != 0x05BC);
            }
            const std::string where =
                "cell " + std::to_string(col + 1) + "," + std::to_string(row + 1);
            if (under && litPixels(pic, scale, view, col, row, 13, 15) == 0) {
                return where + ": no point under the letter";
            }
            if (over && litPixels(pic, scale, view, col, row, 0, 2) == 0) {
                return where + ": no point over the letter";
            }
        }
    }
    return {};
}

}  // namespace zorvin::test
