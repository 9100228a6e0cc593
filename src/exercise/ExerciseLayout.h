#pragma once
// Shared pieces of the exercise screens: colours, and the forms of rows that a 40-column
// screen cannot hold as they are.

#include <array>
#include <string>
#include <string_view>

#include "screen/Screen.h"

namespace zorvin {

// Base of the question pane (its box in base + 0Fh) and the backgrounds of answer windows 1-3.
inline constexpr std::array<Attr, 4> kAnswerAttrs = {0x10, 0x20, 0x70, 0x30};
inline constexpr Attr kPaneBoxAttr = 0x1F;

// Title row: the passage title and its label, cut to what a centred row can hold.
std::string titleRowText(std::string_view title, int screenWidth);
// Key-hint row for the screen width; tabForF10 names Tab as the dictionary key.
std::string keyHintText(int screenWidth, bool tabForF10 = false);

}  // namespace zorvin
