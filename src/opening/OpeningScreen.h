#pragma once
// The opening text screen: six nested frames in bright colours and the coloured text of the
// opening file, its upper section inside the frames and its lower section over their bottom
// borders.

#include <string_view>

#include "model/SupportFiles.h"
#include "screen/Screen.h"

namespace zorvin {

// Draws the screen from the opening text of the support files ("kelvra.2" in the working
// folder when none is named); a file that cannot be read is fatal (FatalError).
void showOpeningScreen(Screen& screen, const SupportFiles& support);

// One frame filling (x1, y1)-(x2, y2) in attr, drawn by console output; leaves the window set
// to the frame's rectangle.
void drawOpeningFrame(Screen& screen, int x1, int y1, int x2, int y2, Attr attr);

// One line of the opening text from column x of window row `row`, one cell per shown character,
// with the colour markup characters switching the foreground colour (base is the line's own
// colour). What does not fit the window is cut.
void writeColoured(Screen& screen, int x, int row, std::string_view text, int base);

}  // namespace zorvin
