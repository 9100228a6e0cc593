#pragma once
#include "screen/Screen.h"

namespace zorvin {

struct Program;

inline constexpr Attr kPaneAttr = 0x1F;
inline constexpr Attr kGapAttr = 0x1C;

// Draws the passage from currentLine/paneRow on, up to the current gap's tag.
void drawPassagePane(Program& program, Attr normalAttr, Attr markAttr);

// Whether line n begins inside a gap region.
bool lineStartsMarked(const Program& program, int n);

}  // namespace zorvin
