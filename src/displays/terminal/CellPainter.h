#pragma once
// How one cell of the PC screen is drawn through curses: its glyph ('?' where the terminal
// would not give it exactly one cell), its colour pair (the attribute's colours as coloursOf
// reads them, in sixteen colours; or eight, bold for the light ones; or reverse video without
// colours), the Hebrew points on it, and the left-to-right mark after it where the terminal
// needs one.

#include <array>
#include <cstdint>

#include "displays/terminal/TerminalQuirks.h"
#include "platform/ScreenView.h"
#include "text/Points.h"

namespace zorvin {

class CellPainter {
  public:
    explicit CellPainter(BidiFix bidi) : bidi_(bidi) {}

    // The glyph of every character, measured in the character set now in force.
    void loadGlyphs();
    // The colour pairs, once curses has started.
    void setUpColours();
    // cell at column x, row y of curses' screen, its Hebrew points after its character as
    // combining characters, in the same cell.
    void draw(int x, int y, Cell cell, const CellPoints& points = {}) const;

  private:
    short pairFor(int fg, int bg) const;

    BidiFix bidi_;
    bool sixteenColours_ = false;
    bool colours_ = false;
    std::array<wchar_t, 256> glyphs_{};
};

}  // namespace zorvin
