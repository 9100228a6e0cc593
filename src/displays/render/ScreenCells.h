#pragma once
// The cell view of a screen: its mode, cells, points and cursor read through ScreenView.

#include <vector>

#include "displays/render/CellView.h"
#include "platform/ScreenView.h"

namespace zorvin::render {

// The caller's storage of a view's cells and points, which the view points into; kept between
// calls, it is allocated once.
struct ScreenCopy {
    std::vector<Cell> cells;
    std::vector<CellPoints> points;
};

CellView viewOf(const ScreenView& screen, ScreenCopy& copy);

}  // namespace zorvin::render
