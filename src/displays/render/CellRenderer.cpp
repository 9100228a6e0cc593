#include "displays/render/CellRenderer.h"

#include <algorithm>
#include <cstring>

#include "displays/render/Glyphs.h"
#include "displays/render/Palette.h"

namespace zorvin::render {

namespace {

// The cursor is the PC's default underline: two scan lines near the bottom of the cell.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

constexpr std::uint32_t kHidden = 1u << 16;      // a blinking character in its hidden half
constexpr std::uint32_t kCursor = 1u << 17;      // the cursor stands on the cell
constexpr std::uint32_t kPointedRow = 1u << 18;  // some cell of its row carries points

// Everything that decides a cell's pixels, in one word: character, attribute and the two
// flags above.
std::uint32_t lookOf(const CellView& view, int col, int row, bool blinkShown) {
    const std::size_t at = (static_cast<std::size_t>(row) * view.columns + col) * 2;
    const std::uint8_t ch = at + 1 < view.cells.size() ? view.cells[at] : 0;
    const std::uint8_t attr = at + 1 < view.cells.size() ? view.cells[at + 1] : 0;
    std::uint32_t look = ch | (static_cast<std::uint32_t>(attr) << 8);
    if (blinks(attr) && !blinkShown) {
        look |= kHidden;
    }
    if (view.cursorShown && col == view.cursorCol && row == view.cursorRow) {
        look |= kCursor;
    }
    return look;
}

// A row of pointed text. The font draws a letter on rows 5 to 13 and puts each point where it
// goes: over the letter on rows 0 to 4, in it, or under it from row 13 on, where a point
// would run into the letter's foot. In such a row the letters, the signs between them and the
// points over and in them stand two rows higher, which leaves a clear row above the points
// under them; the whole row moves, so that the letters keep one line. Frames and blocks stay
// where they are, to meet the rows above and below.
constexpr int kRaise = 2;
constexpr int kFirstRowUnder = 13;

bool raisedInPointedRow(std::uint8_t ch) {
    return (ch >= 0x20 && ch < 0x7F) || (ch >= 0x80 && ch <= 0x9A);
}

// glyph moved up by as many rows as it has free above it, kRaise at most.
Glyph raised(const Glyph& glyph) {
    int free = 0;
    while (free < kRaise && glyph[static_cast<std::size_t>(free)] == 0) {
        ++free;
    }
    Glyph out{};
    for (int y = free; y < kGlyphHeight; ++y) {
        out[static_cast<std::size_t>(y - free)] = glyph[static_cast<std::size_t>(y)];
    }
    return out;
}

Glyph pointedGlyph(std::uint8_t ch, const CellPoints& points, bool pointedRow) {
    const Glyph& letter = cp862Glyphs()[ch];
    Glyph out = pointedRow && raisedInPointedRow(ch) ? raised(letter) : letter;
    for (int k = 0; k < points.count(); ++k) {
        const char32_t code = points.code(k);
        if (!isPointCode(code)) {
            continue;
        }
        const Glyph& mark = pointGlyphs()[code - kFirstPoint];
        int top = 0;
        while (top < kGlyphHeight && mark[static_cast<std::size_t>(top)] == 0) {
            ++top;
        }
        const Glyph placed = top < kFirstRowUnder ? raised(mark) : mark;
        for (std::size_t y = 0; y < out.size(); ++y) {
            out[y] = static_cast<std::uint8_t>(out[y] | placed[y]);
        }
    }
    return out;
}

}  // namespace

bool anyBlinking(const CellView& view) {
    const std::size_t n =
        std::min(view.cells.size(), static_cast<std::size_t>(view.columns) * kTextRows * 2);
    for (std::size_t i = 1; i < n; i += 2) {
        if (blinks(view.cells[i])) {
            return true;
        }
    }
    return false;
}

CellRenderer::CellRenderer() : pixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const std::uint8_t bytes[4] = {kPalette[i].r, kPalette[i].g, kPalette[i].b, 0xFF};
        std::memcpy(&colours_[i], bytes, sizeof bytes);
    }
}

std::span<const std::uint8_t> CellRenderer::rgba() const {
    return {reinterpret_cast<const std::uint8_t*>(pixels_.data()),
            pixels_.size() * sizeof(std::uint32_t)};
}

PixelRect CellRenderer::render(const CellView& view, bool blinkShown) {
    const int columns = view.columns == 40 ? 40 : 80;
    const bool all = columns != columns_;
    columns_ = columns;
    const int cellWidth = kPictureWidth / columns;
    int left = columns;
    int right = -1;
    int top = kTextRows;
    int bottom = -1;
    for (int row = 0; row < kTextRows; ++row) {
        const auto rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        bool pointedRow = false;
        for (std::size_t at = rowStart; at < rowStart + static_cast<std::size_t>(columns) &&
                                        at < view.points.size() && !pointedRow;
             ++at) {
            pointedRow = !view.points[at].empty();
        }
        for (int col = 0; col < columns; ++col) {
            const std::uint32_t look =
                lookOf(view, col, row, blinkShown) | (pointedRow ? kPointedRow : 0u);
            const auto at = rowStart + static_cast<std::size_t>(col);
            const CellPoints points = at < view.points.size() ? view.points[at] : CellPoints{};
            auto& shown = shown_[at];
            auto& shownPoints = shownPoints_[at];
            if (!all && shown == look && shownPoints == points) {
                continue;
            }
            shown = look;
            shownPoints = points;
            drawCell(col, row, look, points);
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right < 0) {
        return {};
    }
    return {left * cellWidth, top * kGlyphHeight, (right - left + 1) * cellWidth,
            (bottom - top + 1) * kGlyphHeight};
}

void CellRenderer::drawCell(int col, int row, std::uint32_t look, const CellPoints& points) {
    const auto ch = static_cast<std::uint8_t>(look & 0xFF);
    const auto attr = static_cast<std::uint8_t>((look >> 8) & 0xFF);
    const Glyph glyph =
        (look & kPointedRow) != 0 ? pointedGlyph(ch, points, true) : cp862Glyphs()[ch];
    const std::uint32_t fg = colours_[static_cast<std::size_t>(foregroundOf(attr))];
    const std::uint32_t bg = colours_[static_cast<std::size_t>(backgroundOf(attr))];
    const int scale = columns_ == 40 ? 2 : 1;
    std::uint32_t* line = pixels_.data() +
                          static_cast<std::size_t>(row) * kGlyphHeight * kPictureWidth +
                          static_cast<std::size_t>(col) * kGlyphWidth * scale;
    for (int y = 0; y < kGlyphHeight; ++y, line += kPictureWidth) {
        unsigned bits = (look & kHidden) != 0 ? 0u : glyph[static_cast<std::size_t>(y)];
        if ((look & kCursor) != 0 && y >= kCursorTop && y <= kCursorBottom) {
            bits = 0xFFu;
        }
        std::uint32_t* px = line;
        for (int x = 0; x < kGlyphWidth; ++x) {
            const std::uint32_t colour = ((bits << x) & 0x80u) != 0 ? fg : bg;
            for (int s = 0; s < scale; ++s) {
                *px++ = colour;
            }
        }
    }
}

}  // namespace zorvin::render
