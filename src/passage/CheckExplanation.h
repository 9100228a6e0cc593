#pragma once
// How much of a dictionary explanation the lookup shows: the line that holds a word's entry
// number is drawn in one row of the dictionary panel, its marks left out.

#include <string_view>

namespace zorvin {

// Cells of the row that shows an explanation: 72 on an 80-column screen, 32 on a 40-column one
// (the panel's frame and a cell on each side of the row stay clear).
constexpr int explanationRoom(int screenWidth) {
    return (screenWidth == 40 ? 40 : 80) - 8;
}

// Cells that the widest row of an explanation line takes ("#" starts a row).
int explanationWidth(std::string_view line);

}  // namespace zorvin
