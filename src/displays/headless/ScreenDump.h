#pragma once
// The text form of a screen that the headless display writes on "snap".

#include <string>

namespace zorvin {

class ScreenView;

// "screen WxH window=X1,Y1,X2,Y2 cursor=COL,ROW attr=HH", 25 lines of characters in UTF-8,
// 25 lines of attributes as upper-case hex pairs, then "end"; every line ends with "\n".
std::string dumpScreen(const ScreenView& screen);

}  // namespace zorvin
