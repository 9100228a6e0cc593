#include "displays/render/ScreenCells.h"

namespace zorvin::render {

CellView viewOf(const ScreenView& screen, std::vector<std::uint8_t>& bytes) {
    const int columns = screen.width() == 40 ? 40 : 80;
    bytes.resize(static_cast<std::size_t>(columns) * kTextRows * 2);
    std::size_t at = 0;
    for (int r = 0; r < kTextRows; ++r) {
        const auto cells = screen.row(r);
        for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
            const Cell cell = c < cells.size() ? cells[c] : Cell{};
            bytes[at++] = cell.ch;
            bytes[at++] = cell.attr;
        }
    }
    const CursorState cursor = screen.cursor();
    return {columns, bytes, cursor.col, cursor.row, cursor.visible};
}

CellView viewOf(const ScreenView& screen, std::vector<std::uint8_t>& bytes,
                std::vector<CellPoints>& points) {
    CellView view = viewOf(screen, bytes);
    points.resize(static_cast<std::size_t>(view.columns) * kTextRows);
    std::size_t at = 0;
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < view.columns; ++c) {
            points[at++] = screen.points(c, r);
        }
    }
    view.points = points;
    return view;
}

}  // namespace zorvin::render
