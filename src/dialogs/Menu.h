#pragma once
#include <string_view>
#include <vector>

#include "screen/Screen.h"

namespace zorvin {

// A framed list with a highlight bar: the chosen item (1..itemCount) after Enter, 0 after Esc
// confirmed with yes.
int runMenu(Screen& screen, int left, int top, int right, int bottom, int itemCount,
            Attr boxAttr, Attr itemAttr, Attr barAttr, const std::vector<std::string_view>& items,
            std::string_view title, std::string_view footer);

}  // namespace zorvin
