#pragma once
// The marked-up line writer: texts right-aligned from the current window's right edge, with
// "#" (line break), "~" (emphasis 1Ch), "|" (back to the given attribute) and the hidden
// dictionary marks "{" and "digits}".

#include <string_view>

#include "screen/Screen.h"

namespace zorvin {

inline constexpr Attr kEmphasisAttr = 0x1C;

void writeMarkedRight(Screen& screen, int col, int row, std::string_view text, Attr attr);
void writeCentered(Screen& screen, int row, std::string_view text, Attr attr);

}  // namespace zorvin
