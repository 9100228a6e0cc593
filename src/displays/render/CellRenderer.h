#pragma once
// Cells to pixels, shared by every display that draws the text screen itself (the window and
// the web page): 8x16 glyphs, 25 rows, 80 columns in a 640x400 picture or 40 columns as 16x16
// cells (each glyph doubled across), the PC palette, blinking foregrounds and the cursor.
//
//     CellRenderer renderer;
//     CellView view{columns, cellBytes, cursorCol, cursorRow, cursorShown};
//     PixelRect changed = renderer.render(view, blinkShownAt(nowMs));
//     upload renderer.rgba() (kPictureWidth x kPictureHeight, 4 bytes a pixel: R G B A),
//     or only the changed rectangle of it.
//
// Only cells whose look changed since the last call are drawn again.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "text/Points.h"

namespace zorvin::render {

inline constexpr int kTextRows = 25;
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;

// What the renderer reads: the visible cells in the screen's own layout.
struct CellView {
    int columns = 80;  // 40 or 80
    // columns * kTextRows two-byte cells (code page 862 character, attribute), row by row.
    std::span<const std::uint8_t> cells;
    // 0-based cell of the cursor, drawn only when shown.
    int cursorCol = 0;
    int cursorRow = 0;
    bool cursorShown = false;
    // The Hebrew points on each cell, in the same order as cells; empty: none anywhere.
    std::span<const CellPoints> points{};
};

// A rectangle of the picture in pixels; empty when w is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w == 0 || h == 0; }
};

// Whether any visible cell blinks, so that the display knows it must wake for the blink.
bool anyBlinking(const CellView& view);

class CellRenderer {
  public:
    CellRenderer();

    // Brings the picture up to the view and gives the rectangle that changed. blinkShown:
    // blinking characters are in their shown half of the period.
    PixelRect render(const CellView& view, bool blinkShown);
    // The next render draws every cell.
    void invalidate() { columns_ = 0; }

    // kPictureWidth * kPictureHeight pixels, row by row, bytes R G B A (A always 255).
    std::span<const std::uint8_t> rgba() const;

  private:
    void drawCell(int col, int row, std::uint32_t look, const CellPoints& points);

    std::vector<std::uint32_t> pixels_;
    std::array<std::uint32_t, 16> colours_{};
    // How each cell was last drawn; see lookOf in the source.
    std::array<std::uint32_t, static_cast<std::size_t>(kTextRows) * 80> shown_{};
    std::array<CellPoints, static_cast<std::size_t>(kTextRows) * 80> shownPoints_{};
    int columns_ = 0;
};

}  // namespace zorvin::render
