#pragma once
// The renderer's view of a screen: its mode, cells and cursor read through ScreenView.

#include <cstdint>
#include <vector>

#include "displays/render/CellRenderer.h"
#include "platform/ScreenView.h"

namespace zorvin::render {

// bytes (and points, for the Hebrew points on the cells) is the caller's storage, which the
// view points into; keep it between calls so that it is allocated once.
CellView viewOf(const ScreenView& screen, std::vector<std::uint8_t>& bytes);
CellView viewOf(const ScreenView& screen, std::vector<std::uint8_t>& bytes,
                std::vector<CellPoints>& points);

}  // namespace zorvin::render
