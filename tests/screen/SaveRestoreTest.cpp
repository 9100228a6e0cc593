// Rows, whole-screen and rectangle copies: sizes, the bytes they take, and where they go back.

#include "screen/SaveRestore.h"

#include <gtest/gtest.h>

#include <vector>

#include "ScreenFixture.h"

namespace zorvin::test {
namespace {

using SaveRestore = ScreenTest;

// Reads through byteAt, so a slice may run on into the hidden rows, and an offset outside the
// buffer yields 0 instead of failing. Tests can therefore compare any stretch of screen memory
// with a saved block.
std::vector<std::uint8_t> bufferSlice(const Screen& s, long from, long count) {
    std::vector<std::uint8_t> out;
    for (long i = 0; i < count; ++i) {
        out.push_back(s.byteAt(from + i));
    }
    return out;
}

// A cell is two bytes, so a block holds count * 2 * width bytes starting at (firstRow - 1) * 2 *
// width. In 40 columns, 12 rows from row 14 are 960 bytes from offset 1040. The cases include the
// first row, the last row and the full screen.
TEST_F(SaveRestore, SaveRowsCopiesWholeRowsAsTheyLie) {
    struct Case {
        int width, firstRow, count;
    };
    const Case cases[] = {{80, 14, 12}, {40, 14, 12}, {80, 1, 25}, {40, 1, 1}, {80, 25, 1}};
    for (const auto& c : cases) {
        useMode(c.width);
        const RowsBlock block = saveRows(screen, c.firstRow, c.count);
        const long rowBytes = 2L * c.width;
        ASSERT_EQ(static_cast<long>(block.size()), c.count * rowBytes) << c.width;
        EXPECT_EQ(block, bufferSlice(screen, (c.firstRow - 1) * rowBytes, c.count * rowBytes))
            << c.width << " " << c.firstRow;
    }
}

TEST_F(SaveRestore, RowsGoBackAtOtherRows) {
    // The message box moves rows 16-23 down to rows 18-25 this way.
    const RowsBlock block = saveRows(screen, 16, 8);
    restoreRows(screen, block, 18, 8);
    // Rows 16 and 17 were saved but are not restored over, so they must still show their own
    // pattern.
    for (int r = 1; r <= 17; ++r) {
        for (int c = 1; c <= 80; ++c) {
            ASSERT_TRUE(untouched(c, r)) << c << "," << r;
        }
    }
    // Row r now shows what was saved from row r - 2: row 18 carries the pattern of row 16, and row
    // 25 that of row 23.
    for (int r = 18; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(screen.charAt(c, r), patternChar(c, r - 2)) << c << "," << r;
            ASSERT_EQ(screen.attrAt(c, r), patternAttr(c, r - 2)) << c << "," << r;
        }
    }
    EXPECT_EQ(block.size(), 8u * 160);  // the block stays for another restore
}

TEST_F(SaveRestore, RestoreRowsWritesNoMoreThanTheBlockHolds) {
    const RowsBlock block = saveRows(screen, 1, 2);
    const auto before = buffer();
    // The block holds 2 rows of 160 bytes. From row 24 they fill bytes 3680 to 3999, exactly up to
    // the end of the visible screen; the other three rows asked for have no bytes behind them.
    restoreRows(screen, block, 24, 5);  // more rows asked for than saved
    const auto after = buffer();
    EXPECT_EQ(bufferSlice(screen, 23 * 160, 320), block);
    // Byte 4000 is the first of the hidden rows. From there on the buffer must be as it was, or
    // the restore ran past its block.
    EXPECT_TRUE(std::equal(after.begin() + 25 * 160, after.end(), before.begin() + 25 * 160));
    // This call and the next have no expectation after them; they only have to return normally,
    // for rows above the screen and for an empty block with a full screen requested.
    restoreRows(screen, block, -3, 2);  // rows before the first are dropped
    restoreRows(screen, RowsBlock{}, 1, 25);
}

TEST_F(SaveRestore, ReleasedBlocksRestoreNothing) {
    RowsBlock rows = saveRows(screen, 1, 25);
    ScreenBlock block = saveBlock(screen, cornerXY(5, 10), cornerXY(75, 13));
    freeRows(rows);
    freeBlock(block);
    // Capacity is checked, not just size, so that freeing has to give the memory back and not
    // merely clear the vector.
    EXPECT_EQ(rows.capacity(), 0u);
    EXPECT_EQ(block.size(), 0u);
    // The pattern contains no blanks, so on a cleared screen even one cell written from a released
    // block would show.
    screen.setTextMode(80);
    const auto blank = buffer();
    restoreRows(screen, rows, 1, 25);
    restoreBlock(screen, block);
    EXPECT_EQ(buffer(), blank);
}

// A block covers (x2 - x1 + 3) by (y2 - y1 + 3) cells of two bytes, since the margin adds two
// columns and two rows. For (5,10)-(75,13) that is 73 * 6 * 2 = 876; even a single cell gives 3 *
// 3 * 2 = 18.
TEST_F(SaveRestore, BlockSizesIncludeTheMargin) {
    struct Case {
        int width;
        CornerXY tl, br;
        std::size_t bytes;
    };
    const Case cases[] = {
        {80, cornerXY(5, 10), cornerXY(75, 13), 876},  // 73 cells x 6 rows
        {80, cornerXY(1, 1), cornerXY(80, 25), 4428},  // 82 cells x 27 rows
        {40, cornerXY(1, 1), cornerXY(40, 25), 2268},  // 42 cells x 27 rows
        {80, cornerXY(5, 16), cornerXY(75, 18), 73 * 2 * 5},
        {80, cornerXY(3, 3), cornerXY(3, 3), 3 * 2 * 3},
    };
    for (const auto& c : cases) {
        useMode(c.width);
        const ScreenBlock block = saveBlock(screen, c.tl, c.br);
        EXPECT_EQ(block.size(), c.bytes);
    }
}

TEST_F(SaveRestore, BlockRowsUseFlatOffsetsThatWrapIntoTheNextRow) {
    // (70,3)-(80,4): 13 cells a row, so each block row ends with the first two cells of the
    // screen row below it.
    const CornerXY tl = cornerXY(70, 3);
    const ScreenBlock block = saveBlock(screen, tl, cornerXY(80, 4));
    ASSERT_EQ(block.size(), 13u * 2 * 4);
    for (int i = 1; i <= 4; ++i) {
        // Block row i starts at the left corner's column on screen row 2 + i. Row 1 starts at (2 *
        // 80 + 69) * 2 = 458 and runs for 26 bytes without regard to where the screen row ends.
        const long from = ((2 + i - 1) * 80L + 69) * 2;
        const std::vector<std::uint8_t> row(block.bytes.begin() + (i - 1) * 26,
                                            block.bytes.begin() + i * 26);
        EXPECT_EQ(row, bufferSlice(screen, from, 26)) << "block row " << i;
    }
    // Cells 0 to 10 of the block row are columns 70 to 80 of row 3, so cell 11, at byte 22, is
    // already column 1 of row 4.
    EXPECT_EQ(block.bytes[22], patternChar(1, 4));
    EXPECT_EQ(block.bytes[24], patternChar(2, 4));
}

TEST_F(SaveRestore, RestoreBlockPutsTheRectangleAndItsMarginBack) {
    const CornerXY tl = cornerXY(5, 10);
    const CornerXY br = cornerXY(75, 13);
    const ScreenBlock block = saveBlock(screen, tl, br);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            screen.setCell(c, r, '*', 0x4F);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {  // the block stays for the next restore
        restoreBlock(screen, block);
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                // The margin lies only to the right and below: columns 76-77 and rows 14-15 come
                // back together with the rectangle, while column 4 and row 9 keep the asterisk.
                const bool inside = c >= 5 && c <= 77 && r >= 10 && r <= 15;
                if (inside) {
                    ASSERT_TRUE(untouched(c, r)) << c << "," << r;
                } else {
                    ASSERT_EQ(screen.charAt(c, r), '*') << c << "," << r;
                }
            }
        }
    }
}

TEST_F(SaveRestore, AWholeScreenBlockKeepsTheHiddenRowsAfterRow25) {
    // The block of (1,1)-(80,25) is 27 rows high: its last two rows and its right margin lie in
    // the hidden rows after the visible screen.
    const long hidden = 25L * 160;
    // The last block row begins on row 27 and is 164 bytes long, so it ends 324 bytes into the
    // hidden rows. The remainder by 251 makes rows 160 bytes apart differ, so a row taken from the
    // wrong place is noticed.
    for (long i = 0; i < 2 * 160 + 4; ++i) {
        screen.setByte(hidden + i, static_cast<std::uint8_t>(i % 251));
    }
    const ScreenBlock block = saveBlock(screen, cornerXY(1, 1), cornerXY(80, 25));
    ASSERT_EQ(block.size(), 4428u);
    // Block row 26 starts at screen row 26, column 1.
    EXPECT_EQ(block.bytes[25 * 164], screen.byteAt(hidden));
    // This is the last byte of the block, 26 * 164 + 163 = 4427, and it comes from row 27 plus the
    // four bytes beyond it.
    EXPECT_EQ(block.bytes[26 * 164 + 163], screen.byteAt(hidden + 160 + 163));
    const auto before = buffer();
    screen.setTextMode(80);  // blanks everything, hidden rows included
    restoreBlock(screen, block);
    EXPECT_EQ(bufferSlice(screen, 0, 26L * 160 + 164),
              std::vector<std::uint8_t>(before.begin(), before.begin() + 26 * 160 + 164));
    EXPECT_LT(26L * 160 + 164, Screen::bufferSize());
}

TEST_F(SaveRestore, BlocksNearTheBottomRightCornerStayInsideTheBuffer) {
    // The furthest a block on the screen reaches: its margin past (80,25).
    for (int width : {40, 80}) {
        useMode(width);
        const CornerXY corner = cornerXY(width, 25);
        // Row 27 and two columns past the right edge, second byte of the cell: (26 * 80 + 81) * 2
        // + 1 = 4323 in 80 columns and 2163 in 40.
        const long lastByte = ((25L + 2 - 1) * width + width - 1 + 2) * 2 + 1;
        EXPECT_LT(lastByte, Screen::bufferSize());
        ScreenBlock block = saveBlock(screen, corner, corner);
        ASSERT_EQ(block.size(), 18u);
        block.bytes.assign(block.bytes.size(), 0xAB);
        restoreBlock(screen, block);
        EXPECT_EQ(screen.byteAt(lastByte), 0xAB);
    }
}

TEST_F(SaveRestore, BlocksOffTheBufferAreDroppedNotWritten) {
    // Corners no caller passes; the copy must still stay inside the buffer.
    const ScreenBlock block = saveBlock(screen, cornerXY(200, 200), cornerXY(255, 255));
    // 255 - 200 + 3 = 58 each way: the size follows from the corners alone, even though the cells
    // lie beyond the buffer.
    EXPECT_EQ(block.size(), 58u * 2 * 58);
    const auto before = buffer();
    restoreBlock(screen, block);
    EXPECT_EQ(buffer(), before);
    // Crossed corners make no block at all.
    EXPECT_EQ(saveBlock(screen, cornerXY(50, 10), cornerXY(10, 5)).size(), 0u);
    restoreBlock(screen, ScreenBlock{});
}

TEST_F(SaveRestore, ScreenSaveBringsBackCellsWindowCursorAndAttribute) {
    screen.setWindow(10, 5, 60, 20);
    screen.gotoXY(7, 4);
    screen.currentAttr = 0x3F;
    const auto before = buffer();
    ScreenSave save = saveScreen(screen);
    EXPECT_EQ(save.cells.size(), 25u * 160);
    // A window word keeps the row in its high byte and the column in its low byte, both from 0.
    // (10,5) becomes 0409h and (60,20) becomes 133Bh; the cursor beside it counts from 1 inside
    // the window.
    EXPECT_EQ(save.savedTopLeft, 0x0409);
    EXPECT_EQ(save.savedBottomRight, 0x133B);
    EXPECT_EQ(save.cursorCol, 7);
    EXPECT_EQ(save.cursorRow, 4);
    EXPECT_EQ(save.savedAttr, 0x3F);

    screen.setWindow(1, 1, 20, 3);
    screen.currentAttr = 0x70;
    screen.clearWindow();
    screen.write("changed");
    screen.setWindow(30, 10, 40, 12);

    restoreScreen(screen, save);
    EXPECT_EQ(buffer(), before);
    EXPECT_EQ(screen.windowTopLeft, 0x0409);
    EXPECT_EQ(screen.windowBottomRight, 0x133B);
    // Column 7, row 4 counts from the saved window. The window in force just before the restore is
    // only 11 by 3 and has no row 4.
    EXPECT_EQ(screen.whereX(), 7);
    EXPECT_EQ(screen.whereY(), 4);
    EXPECT_EQ(screen.currentAttr, 0x3F);
    EXPECT_TRUE(save.cells.empty());  // released
}

TEST_F(SaveRestore, ScreenSaveInFortyColumns) {
    useMode(40);
    ScreenSave save = saveScreen(screen);
    EXPECT_EQ(save.cells.size(), 25u * 80);
    fillPattern();
    // Refilling gives the same pattern again, so this cell is the only difference the restore has
    // to undo.
    screen.setCell(1, 1, '!', 0x11);
    restoreScreen(screen, save);
    EXPECT_TRUE(changedCells().empty());
}

TEST_F(SaveRestore, ACursorOutsideTheRestoredWindowStaysWhereItIs) {
    ScreenSave save = saveScreen(screen);
    save.savedTopLeft = 0x0000;
    save.savedBottomRight = 0x0404;  // a 5 x 5 window
    save.cursorCol = 9;
    // Puts the cursor at (20,20). Column 9 does not fit the saved 5 by 5 window, so the restore
    // must change the window and leave both cursor coordinates here.
    screen.setWindow(20, 20, 30, 22);
    restoreScreen(screen, save);
    EXPECT_EQ(screen.cursorScreenCol(), 20);
    EXPECT_EQ(screen.cursorScreenRow(), 20);
    EXPECT_EQ(screen.windowBottomRight, 0x0404);
}

}  // namespace
}  // namespace zorvin::test
