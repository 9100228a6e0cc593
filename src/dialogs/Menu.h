#pragma once
#include <string_view>
#include <vector>

#include "screen/Console.h"
#include "screen/Screen.h"

namespace zorvin {

// A framed list with a highlight bar: the chosen item (1..itemCount) after Enter, 0 after Esc
// confirmed with yes. items[0] is item 1; itemCount items are shown (never more than items
// holds). The box grows downwards to hold the list but never past the screen's last row; a
// longer list scrolls with the bar, with ↑ and ↓ marks in the box when items lie above or
// below. Items wider than the list are cut at its left edge.
int runMenu(Console console, int left, int top, int right, int bottom, int itemCount, Attr boxAttr,
            Attr itemAttr, Attr barAttr, const std::vector<std::string_view>& items,
            std::string_view title, std::string_view footer);

// The question the menu asks on Esc.
std::string_view menuEndPrompt();

}  // namespace zorvin
