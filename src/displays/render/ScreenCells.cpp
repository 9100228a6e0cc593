/*
 * Copies a screen's cells and points into the caller's storage and returns a view onto it, which
 * holds only while that storage lives and until the next call refills it.
 */
#include "displays/render/ScreenCells.h"

namespace zorvin::render {

CellView viewOf(const ScreenView& screen, ScreenCopy& copy) {
    const int columns = screen.width() == 40 ? 40 : 80;
    const auto count = static_cast<std::size_t>(columns) * kTextRows;
    copy.cells.resize(count);
    copy.points.resize(count);
    std::size_t at = 0;
    for (int r = 0; r < kTextRows; ++r) {
        const auto cells = screen.row(r);
        for (int c = 0; c < columns; ++c, ++at) {
            const auto col = static_cast<std::size_t>(c);
            // Padding a short row keeps every cell at row * columns + col.
            copy.cells[at] = col < cells.size() ? cells[col] : Cell{};
            copy.points[at] = screen.points(c, r);
        }
    }
    const CursorState cursor = screen.cursor();
    return {columns, copy.cells, cursor.col, cursor.row, cursor.visible, copy.points};
}

}  // namespace zorvin::render
