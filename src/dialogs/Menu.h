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
// below. Items wider than the list are cut at its left edge. tl and br are the box's corners
// as asked for; the box is kept on the screen whatever they say.
struct MenuStyle {
    std::string_view title;   // right-aligned on the top border
    std::string_view footer;  // centred on the bottom border
    Attr boxAttr = 0x1E;      // frame, title, footer and the blank list rows
    Attr itemAttr = 0x1E;
    Attr barAttr = 0x70;
};
int runMenu(Console console, CornerXY tl, CornerXY br, const std::vector<std::string_view>& items,
            int itemCount, const MenuStyle& style);

// The question the menu asks on Esc.
std::string_view menuEndPrompt();

}  // namespace zorvin
