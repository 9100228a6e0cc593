#pragma once
#include <string_view>

#include "screen/Screen.h"

namespace zorvin {

// A one-row message box over rows 16-18, the lower screen pushed down meanwhile; returns after
// one key code has been read, rows 14-25 put back as they were.
void showMessage(Screen& screen, std::string_view title, std::string_view body, Attr attr);

}  // namespace zorvin
