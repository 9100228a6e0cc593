/*
 * Looks for a blink attribute among the first columns * kTextRows cells, stopping at the first
 * found; a shorter span is searched only to its end.
 */
#include "displays/render/CellView.h"

#include <algorithm>

namespace zorvin::render {

bool anyBlinking(const CellView& view) {
    const std::size_t n = std::min(view.cells.size(), static_cast<std::size_t>(view.columns) *
                                                          static_cast<std::size_t>(kTextRows));
    return std::any_of(view.cells.begin(), view.cells.begin() + static_cast<std::ptrdiff_t>(n),
                       [](const Cell& cell) { return coloursOf(cell.attr).blink; });
}

}  // namespace zorvin::render
