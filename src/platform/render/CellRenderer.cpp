/*
 * Turns a text screen into RGBA pixels, painting only the cells that changed. render packs what
 * decides a cell's look into one word and compares it with the word kept in shown_ from the last
 * call; where they differ, drawCell paints the cell into pixels_. The result is the pixel
 * rectangle around the painted cells, while rgba gives the bytes of the whole picture.
 */
#include "platform/render/CellRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Glyphs.h"
#include "platform/render/Palette.h"

namespace zorvin::render {

namespace {

// The cursor is the PC's default underline: two scan lines near the bottom of the cell.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

// Bits 0 to 15 of a look hold the character and attribute, so the flags start at bit 16.
constexpr std::uint32_t kHidden = 1u << 16;  // a blinking character in its hidden half
constexpr std::uint32_t kCursor = 1u << 17;  // the cursor stands on the cell

// Everything that decides a cell's pixels, in one word: character, attribute and the two
// flags above.
std::uint32_t lookOf(const CellView& view, int col, int row, bool blinkShown) {
    const std::size_t at = (static_cast<std::size_t>(row) * view.columns + col) * 2;
    // A cell counts only when both its bytes are in the buffer; otherwise it reads as character 0
    // with attribute 0.
    const std::uint8_t ch = at + 1 < view.cells.size() ? view.cells[at] : 0;
    const std::uint8_t attr = at + 1 < view.cells.size() ? view.cells[at + 1] : 0;
    // Character 0x41 with attribute 0x1F gives 0x1F41.
    std::uint32_t look = ch | (static_cast<std::uint32_t>(attr) << 8);
    if (blinks(attr) && !blinkShown) {
        look |= kHidden;
    }
    if (view.cursorShown && col == view.cursorCol && row == view.cursorRow) {
        look |= kCursor;
    }
    return look;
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
        // Copied as bytes in memory order, not shifted into a word, so rgba yields red, green,
        // blue, alpha on any byte order.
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
    // A new column count changes both the cell width and the cell each index of shown_ stands for,
    // so the old looks can't be compared and everything is painted.
    const bool all = columns != columns_;
    columns_ = columns;
    const int cellWidth = kPictureWidth / columns;
    // The bounds start inside out, so the first painted cell sets all four; right still at -1
    // means that nothing changed.
    int left = columns;
    int right = -1;
    int top = kTextRows;
    int bottom = -1;
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const std::uint32_t look = lookOf(view, col, row, blinkShown);
            auto& shown = shown_[static_cast<std::size_t>(row * columns + col)];
            if (!all && shown == look) {
                continue;
            }
            shown = look;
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
    // With 8-pixel cells, changes in columns 3 to 5 of row 2 give left 24, top 32, width 24,
    // height 16.
    return {left * cellWidth, top * kGlyphHeight, (right - left + 1) * cellWidth,
            (bottom - top + 1) * kGlyphHeight};
}

void CellRenderer::drawCell(int col, int row, std::uint32_t look) {
    const auto ch = static_cast<std::uint8_t>(look & 0xFF);
    const auto attr = static_cast<std::uint8_t>((look >> 8) & 0xFF);
    const Glyph& glyph = cp862Glyphs()[ch];
    const std::uint32_t fg = colours_[static_cast<std::size_t>(foregroundOf(attr))];
    const std::uint32_t bg = colours_[static_cast<std::size_t>(backgroundOf(attr))];
    // In 40 columns each glyph pixel is drawn twice across; the height stays the same.
    const int scale = columns_ == 40 ? 2 : 1;
    std::uint32_t* line = pixels_.data() +
                          static_cast<std::size_t>(row) * kGlyphHeight * kPictureWidth +
                          static_cast<std::size_t>(col) * kGlyphWidth * scale;
    for (int y = 0; y < kGlyphHeight; ++y, line += kPictureWidth) {
        unsigned bits = (look & kHidden) != 0 ? 0u : glyph[static_cast<std::size_t>(y)];
        // Tested after the blink, so the cursor shows even on a character in its hidden half.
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
