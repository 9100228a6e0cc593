#pragma once
// Double-line frames, and boxes that grow from a strip in their middle and shrink back.

#include <string_view>

#include "screen/Console.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"

namespace zorvin {

inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCentre = 0;

// Clears tl-br in attr and frames it; leaves the window on the inside and the cursor on the
// frame's top-left cell. With shrinkCorners, tl and br are moved onto the inside too.
void drawFrame(Screen& screen, CornerXY& tl, CornerXY& br, Attr attr, bool shrinkCorners);

void openBox(Console console, CornerXY tl, CornerXY br, Attr frameAttr, std::string_view title,
             int titleMode, Attr titleAttr, std::string_view footer, int footerMode,
             Attr footerAttr);

// block holds what was under the box (saveBlock with the same corners); it is restored at
// every step and kept.
void closeBox(Console console, CornerXY tl, CornerXY br, Attr attr, const ScreenBlock& block);

}  // namespace zorvin
