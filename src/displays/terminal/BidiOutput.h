#pragma once
// The per-terminal handling of Hebrew on its way to the terminal (see TerminalQuirks.h): bytes
// sent when the program takes the terminal and when it gives it back, and what a row of cells
// becomes before it is drawn.

#include <cstdint>
#include <span>
#include <string>

#include "displays/terminal/TerminalQuirks.h"
#include "platform/ScreenView.h"
#include "text/Points.h"

namespace zorvin {

// Sent after the program has taken the terminal (and again after a resume).
std::string bidiStartBytes(BidiFix fix);
// Sent when the terminal is given back, on every way out.
std::string bidiEndBytes(BidiFix fix);

// Whether a left-to-right mark follows code page 862 character ch.
bool marksAfter(BidiFix fix, std::uint8_t ch);
inline constexpr wchar_t kLeftToRightMark = L'\u200E';

// Whether prepareRow moves characters to other cells than their own.
constexpr bool reordersRows(BidiFix fix) {
    return fix == BidiFix::Kitty;
}

// A row of cells and the points on them (points empty: none), changed in place into the cells
// to draw. For kitty the characters of each run of Hebrew letters change places end for end,
// with their points; attributes stay where they are.
void prepareRow(BidiFix fix, std::span<Cell> cells, std::span<CellPoints> points);

}  // namespace zorvin
