#pragma once
// The one form in which the displays that paint cells themselves (the terminal, the window and
// the web page) read the screen: the visible cells in the screen's own layout, with the Hebrew
// points beside them and the cursor. The damage tracker compares it with what was last shown;
// the painters draw from it.

#include <cstdint>
#include <span>

#include "platform/ScreenView.h"
#include "text/Points.h"

namespace zorvin::render {

inline constexpr int kTextRows = ScreenView::kRows;
inline constexpr int kMaxColumns = 80;
inline constexpr int kMaxCells = kTextRows * kMaxColumns;

struct CellView {
    int columns = 80;  // 40 or 80
    // columns * kTextRows cells, row by row; a cell past the end reads as a blank (Cell{}).
    std::span<const Cell> cells;
    // 0-based cell of the cursor, drawn only when shown.
    int cursorCol = 0;
    int cursorRow = 0;
    bool cursorShown = false;
    // The Hebrew points on each cell, in the same order as cells; empty: none anywhere.
    std::span<const CellPoints> points{};

    // The cell at index i (row * columns + col), and its points.
    Cell cell(std::size_t i) const { return i < cells.size() ? cells[i] : Cell{}; }
    CellPoints pointsOf(std::size_t i) const {
        return i < points.size() ? points[i] : CellPoints{};
    }
};

// Whether any visible cell blinks, so that the display knows it must wake for the blink.
bool anyBlinking(const CellView& view);

}  // namespace zorvin::render
