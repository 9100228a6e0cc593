#pragma once
// The renderer's view of a screen: its mode, cells and cursor read through ScreenView.

#include <cstdint>
#include <vector>

#include "platform/ScreenView.h"
#include "platform/render/CellRenderer.h"

namespace zorvin::render {

// bytes is the caller's storage for the cells, which the view points into; keep it between
// calls so that it is allocated once.
CellView viewOf(const ScreenView& screen, std::vector<std::uint8_t>& bytes);

}  // namespace zorvin::render
