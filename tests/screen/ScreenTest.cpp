// The cell screen: addressing, the two cell writers, the console operations and clipping.

#include "screen/Screen.h"

#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"

namespace zorvin::test {
namespace {

using ScreenModel = ScreenTest;

// The character of a cell lies at ((row - 1) * width + col - 1) * 2 and its attribute in the next
// byte. Column 3, row 5 in 40 columns is (160 + 2) * 2 = 324.
TEST_F(ScreenModel, CellsLieAtRowMajorByteOffsets) {
    struct Case {
        int width, col, row;
        long offset;
    };
    const Case cases[] = {
        {40, 1, 2, 80},     {80, 1, 2, 160},    {80, 1, 1, 0},
        {80, 80, 25, 3998}, {40, 40, 25, 1998}, {40, 3, 5, 4 * 80 + 4},
    };
    for (const auto& c : cases) {
        useMode(c.width);
        screen.setCell(c.col, c.row, 'Q', 0x5A);
        EXPECT_EQ(screen.byteAt(c.offset), 'Q') << c.width << " " << c.col << "," << c.row;
        EXPECT_EQ(screen.byteAt(c.offset + 1), 0x5A) << c.width << " " << c.col << "," << c.row;
    }
}

TEST_F(ScreenModel, SetTextModeClearsAndResetsTheConsole) {
    for (int width : {40, 80}) {
        // Pattern, window, cursor position, attribute and cursor visibility are all moved off
        // their defaults first, so each check below needs the mode change to have reset it.
        fillPattern();
        screen.setWindow(3, 4, 10, 12);
        screen.gotoXY(2, 2);
        screen.currentAttr = 0x4F;
        screen.hideCursor();
        console.setTextMode(width);
        EXPECT_EQ(screen.width(), width);
        EXPECT_EQ(screen.windowTopLeft, 0x0000);
        // Row 24 in the high byte and the last column in the low one: 1827h for 40 columns, 184Fh
        // for 80.
        EXPECT_EQ(screen.windowBottomRight, 0x1800 | (width - 1));
        EXPECT_EQ(screen.currentAttr, Screen::kNormalAttr);
        EXPECT_EQ(screen.cursorScreenCol(), 1);
        EXPECT_EQ(screen.cursorScreenRow(), 1);
        EXPECT_TRUE(screen.cursor().visible) << "a text mode shows the cursor";
        for (int r = 1; r <= Screen::kRows; ++r) {
            ASSERT_EQ(rowText(screen, r), std::string(static_cast<std::size_t>(width), ' '));
            for (int c = 1; c <= width; ++c) {
                ASSERT_EQ(screen.attrAt(c, r), 0x07);
            }
        }
    }
    // The fixture's constructor sets 80 columns before the test body runs, hence the extra first
    // entry.
    EXPECT_EQ(platform.modes, (std::vector<int>{80, 40, 80}));
}

TEST_F(ScreenModel, ViewGivesRowsCursorAndWindowCountedFromZero) {
    for (int width : {40, 80}) {
        SCOPED_TRACE(width);
        useMode(width);
        const ScreenView& view = screen;
        EXPECT_EQ(view.width(), width);
        for (int r = 0; r < Screen::kRows; ++r) {
            const auto cells = view.row(r);
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(width));
            for (int c = 0; c < width; ++c) {
                // The view counts from 0 and the screen's own accessors from 1, so view cell (c,
                // r) is screen cell (c + 1, r + 1).
                ASSERT_EQ(cells[static_cast<std::size_t>(c)],
                          (Cell{screen.charAt(c + 1, r + 1), screen.attrAt(c + 1, r + 1)}));
            }
        }
        EXPECT_TRUE(view.row(-1).empty());
        EXPECT_TRUE(view.row(Screen::kRows).empty()) << "the hidden rows are not shown";
        // Column width is one past the last when counting from 0, and gives a default cell.
        EXPECT_EQ(view.cell(width, 0), Cell{});

        screen.setWindow(3, 4, 10, 12);
        screen.gotoXY(2, 5);
        screen.currentAttr = 0x4F;
        EXPECT_EQ(view.window(), (WindowRect{2, 3, 9, 11}));
        // Window column 2 in a window starting at column 3 is screen column 4, and row 5 from row
        // 4 is screen row 8; counted from 0 that is (3,7).
        EXPECT_EQ(view.cursor(), (CursorState{3, 7, true}));
        EXPECT_EQ(view.textAttr(), 0x4F);
        // The second pass finds the cursor visible again because useMode sets a text mode, which
        // shows it.
        screen.hideCursor();
        EXPECT_FALSE(view.cursor().visible);
    }
}

// putCellLeft gives screen column x1 + col - 1, putCellRight gives x2 - col - 2. With the right
// edge at 70, col 1 from the right is 67 and col 57 is 11. Rows count from the window's top in
// both: row 2 of a window starting at row 4 is screen row 5.
TEST_F(ScreenModel, CellWritersCountFromTheWindowEdges) {
    struct Case {
        int width, x1, y1, x2, y2;
        bool fromRight;
        int col, row;
        int screenCol, screenRow;
    };
    const Case cases[] = {
        {80, 1, 1, 80, 25, true, 1, 1, 77, 1},
        {80, 1, 1, 80, 25, true, 0, 1, 78, 1},
        {80, 1, 1, 80, 25, true, 2, 1, 76, 1},
        {80, 11, 1, 70, 25, true, 1, 7, 67, 7},
        {80, 11, 1, 70, 25, false, 1, 7, 11, 7},
        {80, 11, 4, 70, 9, false, 60, 6, 70, 9},
        {80, 11, 4, 70, 9, true, 57, 2, 11, 5},
        {40, 1, 1, 40, 25, true, 1, 25, 37, 25},
        {40, 5, 10, 24, 20, true, 1, 1, 21, 10},
        // A 20-column window: col 1 from the right is window column 17.
        {80, 31, 2, 50, 2, true, 1, 1, 47, 2},
    };
    for (const auto& c : cases) {
        useMode(c.width);
        screen.setWindow(c.x1, c.y1, c.x2, c.y2);
        if (c.fromRight) {
            screen.putCellRight(c.col, c.row, 'Z', 0x4F);
        } else {
            screen.putCellLeft(c.col, c.row, 'Z', 0x4F);
        }
        const auto changed = changedCells();
        // Exactly one changed cell is required, so a writer that hits the right place but also
        // touches a neighbour fails too.
        ASSERT_EQ(changed.size(), 1u) << "window " << c.x1 << "-" << c.x2 << " col " << c.col;
        EXPECT_EQ(changed[0], std::make_pair(c.screenCol, c.screenRow))
            << "window " << c.x1 << "-" << c.x2 << (c.fromRight ? " right " : " left ") << c.col;
        EXPECT_EQ(screen.charAt(c.screenCol, c.screenRow), 'Z');
        EXPECT_EQ(screen.attrAt(c.screenCol, c.screenRow), 0x4F);
    }
}

TEST_F(ScreenModel, SetWindowRefusesCornersOffTheScreenOrCrossed) {
    struct Case {
        int width, x1, y1, x2, y2;
        bool accepted;
    };
    const Case cases[] = {
        {80, 1, 1, 80, 25, true},  {80, 5, 5, 5, 5, true},    {40, 1, 1, 40, 25, true},
        {80, 0, 1, 10, 10, false}, {80, 1, 0, 10, 10, false}, {80, 10, 1, 9, 10, false},
        {80, 1, 10, 10, 9, false}, {80, 1, 1, 81, 25, false}, {80, 1, 1, 80, 26, false},
        {40, 1, 1, 41, 25, false}, {40, 30, 2, 40, 3, true},
    };
    for (const auto& c : cases) {
        useMode(c.width);
        // A known window and cursor to fall back to: the words are 0201h and 0B13h, and (4,5)
        // inside the window is screen (5,7). A refused call must leave all of this as it is; an
        // accepted one moves the cursor to the new top-left corner.
        screen.setWindow(2, 3, 20, 12);
        screen.gotoXY(4, 5);
        screen.setWindow(c.x1, c.y1, c.x2, c.y2);
        if (c.accepted) {
            EXPECT_EQ(screen.windowTopLeft, ((c.y1 - 1) << 8) | (c.x1 - 1));
            EXPECT_EQ(screen.windowBottomRight, ((c.y2 - 1) << 8) | (c.x2 - 1));
            EXPECT_EQ(screen.cursorScreenCol(), c.x1);
            EXPECT_EQ(screen.cursorScreenRow(), c.y1);
            EXPECT_EQ(screen.whereX(), 1);
            EXPECT_EQ(screen.whereY(), 1);
        } else {
            EXPECT_EQ(screen.windowTopLeft, 0x0201) << c.x1 << "," << c.y1 << "," << c.x2;
            EXPECT_EQ(screen.windowBottomRight, 0x0B13);
            EXPECT_EQ(screen.cursorScreenCol(), 5);
            EXPECT_EQ(screen.cursorScreenRow(), 7);
        }
        // Accepted or refused, setting a window draws nothing.
        EXPECT_TRUE(changedCells().empty());
    }
}

TEST_F(ScreenModel, ClearWindowBlanksOnlyTheWindow) {
    screen.setWindow(10, 5, 20, 8);
    screen.gotoXY(3, 3);
    screen.currentAttr = 0x3F;
    screen.clearWindow();
    for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // Both corners belong to the window, so 11 by 4 cells are blanked, and they take the
            // current attribute rather than the normal one.
            if (c >= 10 && c <= 20 && r >= 5 && r <= 8) {
                ASSERT_EQ(screen.charAt(c, r), ' ');
                ASSERT_EQ(screen.attrAt(c, r), 0x3F);
            } else {
                ASSERT_TRUE(untouched(c, r)) << c << "," << r;
            }
        }
    }
    // The cursor stood at (3,3); clearing also sends it to the window's top-left corner.
    EXPECT_EQ(screen.whereX(), 1);
    EXPECT_EQ(screen.whereY(), 1);
}

TEST_F(ScreenModel, GotoXYIsWindowRelativeAndIgnoresPositionsOutside) {
    screen.setWindow(10, 5, 20, 8);  // 11 columns, 4 rows
    struct Case {
        int x, y;
        bool moves;
    };
    const Case cases[] = {{1, 1, true},  {11, 4, true},  {5, 2, true},  {0, 1, false},
                          {1, 0, false}, {12, 1, false}, {1, 5, false}, {-3, 2, false}};
    for (const auto& c : cases) {
        // Each case starts from (2,2), so a refused move shows as the cursor still standing there.
        // Refusal covers both coordinates: (12,1) must not change the row either.
        screen.gotoXY(2, 2);
        screen.gotoXY(c.x, c.y);
        EXPECT_EQ(screen.whereX(), c.moves ? c.x : 2) << c.x << "," << c.y;
        EXPECT_EQ(screen.whereY(), c.moves ? c.y : 2) << c.x << "," << c.y;
    }
    // The far corner: 10 + 11 - 1 = 20 and 5 + 4 - 1 = 8.
    screen.gotoXY(11, 4);
    EXPECT_EQ(screen.cursorScreenCol(), 20);
    EXPECT_EQ(screen.cursorScreenRow(), 8);
}

// Window (10,5)-(14,8): rows hold the letters A-D; the cells either side of the window must
// never move.
class LineOps : public ScreenTest {
  protected:
    // The letters are drawn with attribute 10h and the current attribute is then set to 6Eh, so
    // the tests can tell a moved cell from one freshly blanked or written. The cells outside keep
    // the fixture's pattern.
    LineOps() {
        screen.setWindow(10, 5, 14, 8);
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 5; ++c) {
                screen.putCellLeft(c, r, static_cast<std::uint8_t>('A' + r - 1), 0x10);
            }
        }
        screen.currentAttr = 0x6E;
    }
    // Window row 1 is screen row 5, so window row r is screen row 4 + r; the columns are those of
    // the window.
    std::string windowRow(int r) const { return rowText(screen, 4 + r, 10, 14); }
    void expectOutsideUntouched() const {
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= 80; ++c) {
                if (c < 10 || c > 14 || r < 5 || r > 8) {
                    ASSERT_TRUE(untouched(c, r)) << c << "," << r;
                }
            }
        }
    }
};

// The cursor's column plays no part: from column 3 the whole row still opens up.
TEST_F(LineOps, InsertLineOpensABlankRowAtTheCursorAndLosesTheBottomRow) {
    screen.gotoXY(3, 2);
    screen.insertLine();
    EXPECT_EQ(windowRow(1), "AAAAA");
    EXPECT_EQ(windowRow(2), "     ");
    EXPECT_EQ(windowRow(3), "BBBBB");
    EXPECT_EQ(windowRow(4), "CCCCC");
    // Attributes travel with their cells. The new blank row has the current attribute, while the
    // row of B pushed down to screen row 7 keeps 10h.
    for (int c = 10; c <= 14; ++c) {
        EXPECT_EQ(screen.attrAt(c, 6), 0x6E);
        EXPECT_EQ(screen.attrAt(c, 7), 0x10);
    }
    expectOutsideUntouched();
}

TEST_F(LineOps, DeleteLineRemovesTheCursorRowAndBlanksTheBottom) {
    screen.gotoXY(1, 2);
    screen.deleteLine();
    EXPECT_EQ(windowRow(1), "AAAAA");
    EXPECT_EQ(windowRow(2), "CCCCC");
    EXPECT_EQ(windowRow(3), "DDDDD");
    EXPECT_EQ(windowRow(4), "     ");
    for (int c = 10; c <= 14; ++c) {
        // Screen row 8 is the window's bottom row, the one that was blanked after the rows below
        // the cursor moved up.
        EXPECT_EQ(screen.attrAt(c, 8), 0x6E);
    }
    expectOutsideUntouched();
}

TEST_F(LineOps, LineOpsOnTheBottomRowOnlyBlankIt) {
    screen.gotoXY(1, 4);
    screen.insertLine();
    EXPECT_EQ(windowRow(3), "CCCCC");
    EXPECT_EQ(windowRow(4), "     ");
    screen.gotoXY(1, 4);
    // The insert has just blanked this row, so a character is put there to give deleteLine
    // something to remove.
    screen.putCellLeft(1, 4, 'x', 0x10);
    screen.deleteLine();
    EXPECT_EQ(windowRow(3), "CCCCC");
    EXPECT_EQ(windowRow(4), "     ");
    expectOutsideUntouched();
}

TEST_F(LineOps, ConsoleOutputWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    screen.gotoXY(4, 3);
    // Starting at (4,3), x and y fill columns 4 and 5, then z, u, v and w take columns 1 to 4 of
    // row 4. The cursor ends on column 5, with the last D still under it.
    screen.write("xyzuvw");  // 2 cells on row 3, 4 on row 4
    EXPECT_EQ(windowRow(3), "CCCxy");
    EXPECT_EQ(windowRow(4), "zuvwD");
    EXPECT_EQ(screen.whereX(), 5);
    EXPECT_EQ(screen.whereY(), 4);
    screen.write("pq");  // p fills row 4, q goes onto a fresh row after a scroll
    EXPECT_EQ(windowRow(1), "BBBBB");
    EXPECT_EQ(windowRow(2), "CCCxy");
    EXPECT_EQ(windowRow(3), "zuvwp");
    EXPECT_EQ(windowRow(4), "q    ");
    // The whole fresh row has the current attribute, the four blanks after q as well as q itself.
    for (int c = 10; c <= 14; ++c) {
        EXPECT_EQ(screen.attrAt(c, 8), 0x6E) << c;
    }
    // Screen row 7 now holds the scrolled zuvwp row with the attribute it was written in; row 5
    // holds the untouched row of B, still 10h.
    EXPECT_EQ(screen.attrAt(10, 7), 0x6E);  // written cells take currentAttr
    EXPECT_EQ(screen.attrAt(10, 5), 0x10);
    EXPECT_EQ(screen.whereX(), 2);
    EXPECT_EQ(screen.whereY(), 4);
    expectOutsideUntouched();
}

TEST_F(LineOps, ConsoleControlCodes) {
    struct Case {
        const char* name;
        int startX, startY;
        std::string text;
        int endX, endY;
        const char* rows[4];
    };
    // Each case gives the start position, the text, the end position and the four rows afterwards.
    // In the line feed case, a goes to column 3 of row 2, the feed moves from column 4 straight
    // down, b goes to column 4 of row 3, and the cursor ends at (5,3).
    const Case cases[] = {
        // Ringing the bell is the display's work: the screen shows and moves nothing for it.
        {"bell", 2, 1, "a\ab", 4, 1, {"AabAA", "BBBBB", "CCCCC", "DDDDD"}},
        {"return", 3, 2, "ab\rc", 2, 2, {"AAAAA", "cBabB", "CCCCC", "DDDDD"}},
        {"line feed keeps the column", 3, 2, "a\nb", 5, 3, {"AAAAA", "BBaBB", "CCCbC", "DDDDD"}},
        {"line feed at the bottom scrolls", 2, 4, "\n", 2, 4, {"BBBBB", "CCCCC", "DDDDD", "     "}},
        {"backspace", 3, 1, "\bx", 3, 1, {"AxAAA", "BBBBB", "CCCCC", "DDDDD"}},
        {"backspace stops at the left edge",
         1,
         1,
         "\b\bx",
         2,
         1,
         {"xAAAA", "BBBBB", "CCCCC", "DDDDD"}},
        {"cr lf", 3, 1, "ab\r\ncd", 3, 2, {"AAabA", "cdBBB", "CCCCC", "DDDDD"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 1; r <= 4; ++r) {
            for (int col = 1; col <= 5; ++col) {
                // putCellLeft restores the letters without going through the cursor, so a case
                // does not inherit the rows left by the one before it.
                screen.putCellLeft(col, r, static_cast<std::uint8_t>('A' + r - 1), 0x10);
            }
        }
        screen.gotoXY(c.startX, c.startY);
        screen.write(c.text);
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(windowRow(r), c.rows[r - 1]) << "row " << r;
        }
        EXPECT_EQ(screen.whereX(), c.endX);
        EXPECT_EQ(screen.whereY(), c.endY);
        expectOutsideUntouched();
    }
}

// The scroll follows the write at once instead of waiting for the next character: the row with z
// has already moved up to row 3 and the cursor stands on the blank row below.
TEST_F(LineOps, LastCellOfTheWindowScrollsAndCursorStartsTheNewRow) {
    screen.gotoXY(5, 4);
    screen.writeChar('z');
    EXPECT_EQ(windowRow(3), "DDDDz");
    EXPECT_EQ(windowRow(4), "     ");
    EXPECT_EQ(screen.whereX(), 1);
    EXPECT_EQ(screen.whereY(), 4);
    expectOutsideUntouched();
}

TEST_F(ScreenModel, OutOfRangeWritesAreDropped) {
    // Direct writes follow the screen, not the window, but never leave it: nothing wraps into
    // a neighbouring row and nothing lands in the hidden rows.
    const auto before = buffer();
    screen.setCell(0, 1, 'X', 0x4F);
    screen.setCell(81, 1, 'X', 0x4F);
    screen.setCell(1, 0, 'X', 0x4F);
    screen.setCell(1, 26, 'X', 0x4F);
    screen.setCell(-1000, -1000, 'X', 0x4F);
    screen.setByte(-1, 'X');
    screen.setByte(Screen::bufferSize(), 'X');
    // This offset becomes 0 if cut to 32 bits, so it must be range-checked at full width or the
    // first cell would be overwritten.
    screen.setByte(1L << 40, 'X');
    screen.putCellLeft(81, 1, 'X', 0x4F);
    screen.putCellLeft(0, 1, 'X', 0x4F);
    screen.putCellLeft(1, 26, 'X', 0x4F);
    screen.putCellLeft(255, 255, 'X', 0x4F);
    screen.putCellRight(78, 2, 'X', 0x4F);  // would be column 0 of row 2
    screen.putCellRight(-1, 2, 'X', 0x4F);  // column 79: still on the screen
    // By x2 - col - 2 this is 80 + 3 - 2 = 81, one column past the edge, where col -1 above gave
    // 79.
    screen.putCellRight(-3, 2, 'X', 0x4F);  // column 81
    screen.putCellRight(200, 5, 'X', 0x4F);
    screen.putCellRight(1, 40, 'X', 0x4F);
    auto after = buffer();
    EXPECT_EQ(after[(1 * 80 + 78) * 2], 'X');
    // The write to column 79 of row 2 is the one that is meant to succeed. Its two bytes are put
    // back so that the whole buffer can then be compared with the earlier copy.
    after[(1 * 80 + 78) * 2] = before[(1 * 80 + 78) * 2];
    after[(1 * 80 + 78) * 2 + 1] = before[(1 * 80 + 78) * 2 + 1];
    EXPECT_EQ(after, before);
    // Reads outside the buffer or the visible screen give 0, so callers get a value and not an
    // error.
    EXPECT_EQ(screen.byteAt(-1), 0);
    EXPECT_EQ(screen.byteAt(Screen::bufferSize()), 0);
    EXPECT_EQ(screen.charAt(81, 1), 0);
    EXPECT_EQ(screen.attrAt(1, 26), 0);
}

TEST_F(ScreenModel, BulkCopiesKeepOnlyTheBytesInsideTheBuffer) {
    const long size = Screen::bufferSize();
    struct Case {
        long offset;
        std::size_t n;
    };
    // The ranges hang over the start, over the end or over both, or miss the buffer altogether.
    // From size - 3 only the first three of ten bytes count; -5 with 5 bytes stops just short of
    // offset 0; the last case overhangs by two bytes on each side.
    const Case cases[] = {{0, 10},        {-4, 10},
                          {size - 3, 10}, {-5, 5},
                          {size, 4},      {-100, 200},
                          {10, 0},        {-(1L << 40), 16},
                          {1L << 40, 16}, {-2, static_cast<std::size_t>(size) + 4}};
    for (const auto& c : cases) {
        fillPattern();
        for (long i = 0; i < size; ++i) {
            // Neighbouring bytes differ by 13, so a copy shifted by one byte cannot pass for a
            // correct one.
            screen.setByte(i, static_cast<std::uint8_t>(i * 13 + 1));
        }
        const auto before = buffer();
        // The filler shows whether readBytes sets every byte of its output. Positions outside the
        // buffer must come back as 0, as byteAt gives them, and not keep EEh.
        std::vector<std::uint8_t> out(c.n, 0xEE);
        screen.readBytes(c.offset, out.data(), c.n);
        std::vector<std::uint8_t> in(c.n);
        for (std::size_t i = 0; i < c.n; ++i) {
            const long at = c.offset + static_cast<long>(i);
            EXPECT_EQ(out[i], screen.byteAt(at)) << c.offset << " + " << i;
            in[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
        }
        screen.writeBytes(c.offset, in.data(), c.n);
        const auto after = buffer();
        for (long at = 0; at < size; ++at) {
            // Only the overlap of the range with the buffer may change, and each byte there must
            // come from its own place in the input: with offset -4, buffer byte 0 takes in[4].
            const bool written = at >= c.offset && at < c.offset + static_cast<long>(c.n);
            ASSERT_EQ(after[static_cast<std::size_t>(at)],
                      written ? in[static_cast<std::size_t>(at - c.offset)]
                              : before[static_cast<std::size_t>(at)])
                << c.offset << " byte " << at;
        }
    }
}

TEST_F(ScreenModel, FortyColumnWritesStayInsideTheNarrowScreen) {
    useMode(40);
    const auto before = buffer();
    screen.setCell(41, 1, 'X', 0x4F);  // would be column 1 of row 2 in flat arithmetic
    screen.putCellLeft(41, 1, 'X', 0x4F);
    // 40 - 40 - 2 = -2, left of the screen. In flat arithmetic a negative column would reach back
    // before the row.
    screen.putCellRight(40, 1, 'X', 0x4F);
    EXPECT_EQ(buffer(), before);
}

TEST_F(ScreenModel, RowMovesOfAWindowWiderThanTheScreenStopAtItsEdge) {
    // A window word set by hand may reach past column 40 of the narrow screen; moving its rows
    // copies only the cells on the screen, and nothing wraps into the next row.
    useMode(40);
    fillPattern();
    screen.windowTopLeft = 0x0300;      // row 4, column 1
    screen.windowBottomRight = 0x064F;  // row 7, column 80
    screen.currentAttr = 0x1E;
    const auto before = buffer();
    // The line operations work from the cursor's row, so it has to be on the window's top row,
    // screen row 4, first. The delete brings rows 5-7 up to 4-6, and the insert pushes them back,
    // dropping the blank row 7.
    screen.gotoXY(1, 1);
    screen.deleteLine();  // rows 5-7 move up, row 7 is blanked
    screen.insertLine();  // and back down, row 4 blanked
    for (int c = 1; c <= 40; ++c) {
        EXPECT_EQ(screen.charAt(c, 4), ' ') << c;
        EXPECT_EQ(screen.attrAt(c, 4), 0x1E) << c;
        for (int r = 5; r <= 7; ++r) {
            EXPECT_EQ(screen.charAt(c, r), patternChar(c, r)) << c << "," << r;
            EXPECT_EQ(screen.attrAt(c, r), patternAttr(c, r)) << c << "," << r;
        }
    }
    const auto after = buffer();
    // Seven rows of 80 bytes: offset 560 is the first byte below the window. Everything from there
    // on, and the 240 bytes of rows 1-3 above it, must be unchanged.
    const std::size_t windowEnd = 7 * 40 * 2;
    EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(windowEnd), after.end(),
                           before.begin() + static_cast<std::ptrdiff_t>(windowEnd)));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 3 * 40 * 2, before.begin()));
}

TEST_F(ScreenModel, ConsoleOpsInAnInvertedWindowTouchNothing) {
    // Shrinking a one-row window by 0101h on each side leaves top below bottom, as a frame one
    // row high does; console operations must then stay harmless.
    screen.setWindow(6, 17, 74, 17);
    // The words are changed directly because setWindow refuses crossed corners. They go from 1005h
    // and 1049h to 1106h and 0F48h, so the top row, 17 counted from 0, lies below the bottom row,
    // 15.
    screen.windowTopLeft = static_cast<std::uint16_t>(screen.windowTopLeft + 0x0101);
    screen.windowBottomRight = static_cast<std::uint16_t>(screen.windowBottomRight - 0x0101);
    const auto before = buffer();
    screen.clearWindow();
    screen.insertLine();
    screen.deleteLine();
    screen.gotoXY(1, 1);
    EXPECT_EQ(buffer(), before);
    // Even a window word that wrapped below column 0 stays inside the buffer.
    screen.windowTopLeft = 0;
    // Wraps to FEFFh, which is row 254 and column 255 counted from 0, far past the screen in both
    // directions.
    screen.windowBottomRight = static_cast<std::uint16_t>(0x0000 - 0x0101);
    screen.currentAttr = 0x11;
    screen.clearWindow();
    screen.write("abc\n\n");
    // The visible part of the oversized window was cleared, right to its last cell, and the text
    // and line feeds written afterwards leave that corner blank.
    EXPECT_EQ(screen.charAt(80, 25), ' ');
    EXPECT_EQ(screen.attrAt(80, 25), 0x11);
}

}  // namespace
}  // namespace zorvin::test
