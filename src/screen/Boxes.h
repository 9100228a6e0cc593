#pragma once
// Double-line frames, and boxes that grow from a strip in their middle and shrink back.

#include <string_view>

#include "screen/Console.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"

namespace zorvin {

// Where a box's title or footer stands on its border: from the right end, or centred.
enum class Align { Right, Centre };

// A title or footer of a box; an empty text draws nothing.
struct BoxLabel {
    std::string_view text;
    Align align = Align::Right;
    Attr attr = 0;
};

// Clears tl-br in attr and frames it; leaves the window on the inside and the cursor on the
// frame's top-left cell. With shrinkCorners, tl and br are moved onto the inside too.
void drawFrame(Screen& screen, CornerXY& tl, CornerXY& br, Attr attr, bool shrinkCorners);

// Grows a framed box from a strip in its middle out to tl-br, one animation frame a step, then
// writes its title on the top border and its footer on the bottom one (each cut to 80
// characters); leaves the window on the inside.
void openBox(Console console, CornerXY tl, CornerXY br, Attr frameAttr, BoxLabel title = {},
             BoxLabel footer = {});

// block holds what was under the box (saveBlock with the same corners); it is restored at
// every step and kept.
void closeBox(Console console, CornerXY tl, CornerXY br, Attr attr, const ScreenBlock& block);

}  // namespace zorvin
