/*
 * Copies cells and their points out of the screen and back, as whole rows, the whole screen or a
 * rectangle with its margin. The copies go through flat byte offsets, two bytes a cell, with one
 * points entry per cell kept beside the bytes. Offsets are worked out from the screen's width at
 * the time of the call, so a block belongs back on a screen of the width it was saved from.
 */
#include "screen/SaveRestore.h"

#include <algorithm>

namespace zorvin {

namespace {

// Rows count from 1: row 3 of an 80-column screen starts at byte 2 * 80 * 2 = 320.
long rowOffset(const Screen& screen, int row) {
    return static_cast<long>(row - 1) * screen.width() * 2;
}

}  // namespace

RowsBlock saveRows(const Screen& screen, int firstRow, int count) {
    const long rowBytes = static_cast<long>(screen.width()) * 2;
    RowsBlock block(static_cast<std::size_t>(count > 0 ? count * rowBytes : 0));
    screen.readBytes(rowOffset(screen, firstRow), block.data(), block.size());
    block.points.resize(block.size() / 2);
    screen.readPoints(rowOffset(screen, firstRow), block.points.data(), block.points.size());
    return block;
}

void restoreRows(Screen& screen, const RowsBlock& block, int firstRow, int count) {
    const long rowBytes = static_cast<long>(screen.width()) * 2;
    const long n = std::min(static_cast<long>(block.size()), count > 0 ? count * rowBytes : 0L);
    screen.writeBytes(rowOffset(screen, firstRow), block.data(), static_cast<std::size_t>(n));
    // Has to follow writeBytes, which clears the points of the cells whose characters it writes.
    screen.writePoints(rowOffset(screen, firstRow), block.points.data(),
                       std::min(block.points.size(), static_cast<std::size_t>(n) / 2));
}

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void freeRows(RowsBlock& block) {
    std::vector<std::uint8_t>().swap(block);
    std::vector<CellPoints>().swap(block.points);
}

ScreenSave saveScreen(const Screen& screen) {
    ScreenSave save;
    save.cells = saveRows(screen, 1, Screen::kRows);
    save.savedTopLeft = screen.windowTopLeft;
    save.savedBottomRight = screen.windowBottomRight;
    save.cursorCol = screen.whereX();
    save.cursorRow = screen.whereY();
    save.savedAttr = screen.currentAttr;
    return save;
}

void restoreScreen(Screen& screen, ScreenSave& save) {
    restoreRows(screen, save.cells, 1, Screen::kRows);
    freeRows(save.cells);
    screen.windowTopLeft = save.savedTopLeft;
    screen.windowBottomRight = save.savedBottomRight;
    // gotoXY counts from the window's corner and ignores a place outside the window, so the saved
    // window must be back first.
    screen.gotoXY(save.cursorCol, save.cursorRow);
    screen.currentAttr = save.savedAttr;
}

ScreenBlock saveBlock(const Screen& screen, CornerXY tl, CornerXY br) {
    ScreenBlock block;
    block.tl = tl;
    block.br = br;
    // The cells from tl to br plus the margin of two: corners at columns 10 and 20 give 13 cells,
    // columns 10 to 22.
    const int w = cornerCol(br) - cornerCol(tl) + 3;
    const int h = cornerRow(br) - cornerRow(tl) + 3;
    if (w <= 0 || h <= 0) {
        return block;
    }
    const auto rowBytes = static_cast<std::size_t>(w) * 2;
    block.bytes.resize(rowBytes * static_cast<std::size_t>(h));
    block.points.resize(block.bytes.size() / 2);
    std::size_t k = 0;
    for (int i = 1; i <= h; ++i) {
        const long start =
            (static_cast<long>(cornerRow(tl) + i - 2) * screen.width() + cornerCol(tl) - 1) * 2;
        screen.readBytes(start, block.bytes.data() + k, rowBytes);
        screen.readPoints(start, block.points.data() + k / 2, rowBytes / 2);
        k += rowBytes;
    }
    return block;
}

void restoreBlock(Screen& screen, const ScreenBlock& block) {
    const int w = cornerCol(block.br) - cornerCol(block.tl) + 3;
    const int h = cornerRow(block.br) - cornerRow(block.tl) + 3;
    // A released block still has its corners but no bytes, so the size test is what stops it from
    // being read past its end.
    if (w <= 0 || h <= 0 || block.bytes.size() != static_cast<std::size_t>(w) * 2 * h) {
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(w) * 2;
    std::size_t k = 0;
    for (int i = 1; i <= h; ++i) {
        const long start = (static_cast<long>(cornerRow(block.tl) + i - 2) * screen.width() +
                            cornerCol(block.tl) - 1) *
                           2;
        screen.writeBytes(start, block.bytes.data() + k, rowBytes);
        if (block.points.size() * 2 == block.bytes.size()) {
            screen.writePoints(start, block.points.data() + k / 2, rowBytes / 2);
        }
        k += rowBytes;
    }
}

void freeBlock(ScreenBlock& block) {
    std::vector<std::uint8_t>().swap(block.bytes);
    std::vector<CellPoints>().swap(block.points);
}

}  // namespace zorvin
