#pragma once
#include <string_view>

#include "screen/Console.h"
#include "screen/Screen.h"

namespace zorvin {

// A message box over rows 16-18, the lower screen pushed down meanwhile; returns after one key
// code has been read (the second code of an extended key stays waiting), rows 14-25 put back as
// they were. The window is left as the closing animation leaves it, in attr.
// A body of several lines ("#" between them, the first line last in storage) gets one inside
// row per line, the box and the push growing with it, up to kMaxMessageRows rows; further
// lines share the last row.
void showMessage(Console console, std::string_view title, std::string_view body, Attr attr);

inline constexpr int kMaxMessageRows = 8;

}  // namespace zorvin
