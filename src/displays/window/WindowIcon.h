#pragma once
// The program's icon, drawn with the screen's own font: a yellow alef on blue.

#include <cstdint>
#include <vector>

namespace zorvin {

// size x size pixels (size a multiple of 16), bytes R G B A.
std::vector<std::uint8_t> iconRgba(int size);

}  // namespace zorvin
