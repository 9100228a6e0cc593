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
    damage_.update(view, blinkShown);
    const int columns = damage_.columns();
    const int cellWidth = kPictureWidth / columns;
    int left = columns;
    int right = -1;
    int top = kTextRows;
    int bottom = -1;
    for (int row = 0; row < kTextRows; ++row) {
        const ColumnSpan span = damage_.row(row);
        if (span.empty()) {
            continue;
        }
        // Points only change on a changed cell, so a row that turns pointed or plain always
        // has some damage; it is then drawn again whole, in its new layout.
        const auto rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        bool pointedRow = false;
        for (std::size_t at = rowStart; at < rowStart + static_cast<std::size_t>(columns) &&
                                        at < view.points.size() && !pointedRow;
             ++at) {
            pointedRow = !view.points[at].empty();
        }
        auto& shownPointed = pointedRows_[static_cast<std::size_t>(row)];
        const bool wholeRow = damage_.whole() || pointedRow != shownPointed;
        shownPointed = pointedRow;
        const int from = wholeRow ? 0 : span.first;
        const int to = wholeRow ? columns - 1 : span.last;
        for (int col = from; col <= to; ++col) {
            if (!wholeRow && !damage_.changed(col, row)) {
                continue;
            }
            const auto at = rowStart + static_cast<std::size_t>(col);
            Look look;
            look.cell = view.cell(at);
            look.points = view.pointsOf(at);
            look.hidden = coloursOf(look.cell.attr).blink && !blinkShown;
            look.cursor = view.cursorShown && col == view.cursorCol && row == view.cursorRow;
            look.pointedRow = pointedRow;
            drawCell(col, row, look);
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

void CellRenderer::drawCell(int col, int row, const Look& look) {
    const std::uint8_t ch = look.cell.ch;
    const Glyph glyph = look.pointedRow ? pointedGlyph(ch, look.points, true) : cp862Glyphs()[ch];
    const CellColours colours = coloursOf(look.cell.attr);
    const std::uint32_t fg = colours_[static_cast<std::size_t>(colours.foreground)];
    const std::uint32_t bg = colours_[static_cast<std::size_t>(colours.background)];
    const int scale = damage_.columns() == 40 ? 2 : 1;
    std::uint32_t* line = pixels_.data() +
                          static_cast<std::size_t>(row) * kGlyphHeight * kPictureWidth +
                          static_cast<std::size_t>(col) * kGlyphWidth * scale;
    for (int y = 0; y < kGlyphHeight; ++y, line += kPictureWidth) {
        unsigned bits = look.hidden ? 0u : glyph[static_cast<std::size_t>(y)];
        if (look.cursor && y >= kCursorTop && y <= kCursorBottom) {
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
