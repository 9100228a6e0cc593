#pragma once
// Copies of screen cells into owned blocks and back: whole rows, the whole screen with its
// console state, and rectangles with a margin of two columns and two rows.

#include <cstdint>
#include <vector>

#include "screen/Screen.h"

namespace zorvin {

// count whole rows of 2 x width bytes, exactly as they lie in the buffer, and the points on
// their cells beside them.
struct RowsBlock : std::vector<std::uint8_t> {
    using std::vector<std::uint8_t>::vector;
    std::vector<CellPoints> points;
};

RowsBlock saveRows(const Screen& screen, int firstRow, int count);
void restoreRows(Screen& screen, const RowsBlock& block, int firstRow, int count);
// Gives the block's memory back; a released block restores nothing.
void freeRows(RowsBlock& block);

struct ScreenSave {
    RowsBlock cells;
    std::uint16_t savedTopLeft = 0;
    std::uint16_t savedBottomRight = 0;
    int cursorCol = 1;
    int cursorRow = 1;
    Attr savedAttr = 0;
};

ScreenSave saveScreen(const Screen& screen);
void restoreScreen(Screen& screen, ScreenSave& save);

// A rectangle (tl, br inclusive) plus two columns on its right and two rows below it, copied
// with flat offsets: a row that passes the screen's right edge goes on into the next row.
struct ScreenBlock {
    CornerXY tl = 0;
    CornerXY br = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<CellPoints> points;  // of each cell of bytes
    std::size_t size() const { return bytes.size(); }
};

ScreenBlock saveBlock(const Screen& screen, CornerXY tl, CornerXY br);
void restoreBlock(Screen& screen, const ScreenBlock& block);
// Gives the block's memory back; a released block restores nothing.
void freeBlock(ScreenBlock& block);

}  // namespace zorvin
