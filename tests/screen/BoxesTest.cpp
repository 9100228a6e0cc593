// Frames and animated boxes: the frame cells, the frames each animation step draws, titles and
// footers on the borders, and closing back to the picture underneath.

#include "screen/Boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

// Checks boxes against a small model: frameCell works out which glyph a lone frame shows at a
// cell, and expectFrame holds a whole rectangle of the screen against it. The tests draw through
// drawFrame, openBox and closeBox, then compare the cells, the window, the cursor, the current
// attribute and the animation frames the fixture's platform recorded. Those recordings pile up
// from call to call, so a test that compares them after earlier calls clears them first.
// Coordinates are screen columns and rows counted from 1, and both corners belong to the box.
constexpr std::uint8_t kTL = 201, kTR = 187, kBL = 200, kBR = 188, kH = 205, kV = 186;

using Boxes = ScreenTest;

// The cell a frame (x1,y1)-(x2,y2) shows at (c, r), drawn alone: corners last, in the order
// top-left, bottom-left, top-right, bottom-right.
std::uint8_t frameCell(int x1, int y1, int x2, int y2, int c, int r) {
    // The extra condition gives the cell up when a later corner covers it. In the one-row frame
    // (10,4)-(14,4) the cell (10,4) is the bottom-left corner too and falls through to kBL; in a
    // one-column frame the top cell falls through to kTR.
    if (c == x1 && r == y1 && !(c == x2 || r == y2)) {
        return kTL;
    }
    // Tested ahead of the other two corners because in a one-cell frame all four meet here, and
    // the last one drawn is what shows.
    if (c == x2 && r == y2) {
        return kBR;
    }
    if (c == x2 && r == y1) {
        return kTR;
    }
    if (c == x1 && r == y2) {
        return kBL;
    }
    // The corners are settled by now, so a side column is a vertical bar whatever the row; in a
    // one-column frame this catches the rows between the two ends.
    if (c == x1 || c == x2) {
        return kV;
    }
    return (r == y1 || r == y2) ? kH : ' ';
}

// The inside is compared as well: it must be blanks in the frame's attribute. An ASSERT returns
// from this helper alone, so the first wrong cell ends the comparison while the calling test goes
// on.
void expectFrame(const Screen& s, int x1, int y1, int x2, int y2, Attr attr) {
    for (int r = y1; r <= y2; ++r) {
        for (int c = x1; c <= x2; ++c) {
            ASSERT_EQ(s.charAt(c, r), frameCell(x1, y1, x2, y2, c, r)) << c << "," << r;
            ASSERT_EQ(s.attrAt(c, r), attr) << c << "," << r;
        }
    }
}

TEST_F(Boxes, DrawFrameClearsFramesAndLeavesTheWindowInside) {
    CornerXY tl = cornerXY(5, 10);
    CornerXY br = cornerXY(75, 13);
    drawFrame(screen, tl, br, 0x1F, false);
    expectFrame(screen, 5, 10, 75, 13, 0x1F);
    EXPECT_EQ(rowText(screen, 10, 5, 8), "\xC9\xCD\xCD\xCD");
    EXPECT_EQ(rowText(screen, 11, 5, 6), "\xBA ");
    EXPECT_EQ(rowText(screen, 13, 74, 75), "\xCD\xBC");
    // The window is the inside of the frame, one cell in from each side, while the cursor is left
    // on the frame's own corner (5,10), which lies outside that window.
    EXPECT_EQ(screen.windowLeft(), 6);
    EXPECT_EQ(screen.windowTop(), 11);
    EXPECT_EQ(screen.windowRight(), 74);
    EXPECT_EQ(screen.windowBottom(), 12);
    EXPECT_EQ(screen.currentAttr, 0x1F);
    EXPECT_EQ(screen.cursorScreenCol(), 5);
    EXPECT_EQ(screen.cursorScreenRow(), 10);
    EXPECT_EQ(tl, cornerXY(5, 10));  // corners kept without shrinkCorners
    EXPECT_EQ(br, cornerXY(75, 13));
    for (const auto& [c, r] : changedCells()) {
        ASSERT_TRUE(c >= 5 && c <= 75 && r >= 10 && r <= 13) << c << "," << r;
    }

    // With the last argument true, the same call also moves both corners one cell inwards, from
    // (5,10) to (6,11) and from (75,13) to (74,12), so the caller's variables then describe the
    // inside.
    drawFrame(screen, tl, br, 0x70, true);
    EXPECT_EQ(tl, cornerXY(6, 11));
    EXPECT_EQ(br, cornerXY(74, 12));
}

TEST_F(Boxes, ThinFramesShowTheirLastCorners) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::string cells;  // row by row
    };
    const Case cases[] = {
        {"one row", 10, 4, 14, 4, "\xC8\xCD\xCD\xCD\xBC"},
        {"one column", 10, 4, 10, 7, "\xBB\xBA\xBA\xBC"},
        {"one cell", 10, 4, 10, 4, "\xBC"},
        {"two by two", 10, 4, 11, 5, "\xC9\xBB\xC8\xBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillPattern();
        CornerXY tl = cornerXY(c.x1, c.y1);
        CornerXY br = cornerXY(c.x2, c.y2);
        drawFrame(screen, tl, br, 0x4F, false);
        std::string got;
        for (int r = c.y1; r <= c.y2; ++r) {
            got += rowText(screen, r, c.x1, c.x2);
        }
        EXPECT_EQ(got, c.cells);
        // The text compared above covers the box alone; a cell written outside it would show up
        // here as one change too many.
        EXPECT_EQ(changedCells().size(), c.cells.size());
    }
}

// One opening: the box's corners and the frames expected on the way, in drawing order, ending with
// the full box.
struct OpenCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<Frame> frames;
};

// The first frame is inset by half of the shorter side less one, rounded down; then the top-left
// and the bottom-right corner move out by one cell in turn. The square has five cells a side, so
// the inset is (5 - 1) / 2 = 2 and there are 1 + 2 * 2 = 5 frames. A side of one or two cells
// gives inset 0, and the full box is the one frame drawn.
TEST_F(Boxes, OpenBoxGrowsFromItsMiddle) {
    const OpenCase cases[] = {
        {"three rows", 5, 16, 75, 18, {{6, 17, 74, 17}, {5, 16, 74, 17}, {5, 16, 75, 18}}},
        {"four rows", 5, 10, 75, 13, {{6, 11, 74, 12}, {5, 10, 74, 12}, {5, 10, 75, 13}}},
        {"square",
         1,
         1,
         5,
         5,
         {{3, 3, 3, 3}, {2, 2, 3, 3}, {2, 2, 4, 4}, {1, 1, 4, 4}, {1, 1, 5, 5}}},
        {"one row high", 10, 7, 30, 7, {{10, 7, 30, 7}}},
        {"one column wide", 10, 7, 10, 12, {{10, 7, 10, 12}}},
        {"two rows", 20, 3, 40, 4, {{20, 3, 40, 4}}},
        {"tall", 40, 2, 43, 20, {{41, 3, 42, 19}, {40, 2, 42, 19}, {40, 2, 43, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillPattern();
        // Both lists are emptied together because they are read with the same index below, one
        // entry a frame.
        platform.recorded.clear();
        platform.cursorAtFrame.clear();
        openBox(console, cornerXY(c.x1, c.y1), cornerXY(c.x2, c.y2), 0x1F,
                {"", Align::Centre, 0x1E}, {"", Align::Centre, 0x1E});
        EXPECT_EQ(platform.recorded, c.frames);
        for (std::size_t i = 0; i < platform.recorded.size(); ++i) {
            const Frame& f = platform.recorded[i];
            EXPECT_EQ(f.br, kBR) << "frame " << i;  // always drawn last
            EXPECT_TRUE(platform.cursorAtFrame[i]) << "frame " << i;
        }
        // The full box is what stays, and nothing outside it was touched.
        expectFrame(screen, c.x1, c.y1, c.x2, c.y2, 0x1F);
        for (const auto& [col, row] : changedCells()) {
            ASSERT_TRUE(col >= c.x1 && col <= c.x2 && row >= c.y1 && row <= c.y2)
                << col << "," << row;
        }
        // Window on the inside, attribute of the frame, cursor on the box's top-left corner.
        EXPECT_EQ(screen.windowTopLeft, cornerXY(c.x1, c.y1));
        // The stored corners count from 0, so the inside's left column x1 + 1 is stored as x1 and
        // its right column x2 - 1 as x2 - 2. Subtracting 0x0202 takes 2 from the column byte and
        // the row byte at once, which works as long as neither is below 2.
        EXPECT_EQ(screen.windowBottomRight,
                  static_cast<std::uint16_t>(cornerXY(c.x2, c.y2) - 0x0202));
        EXPECT_EQ(screen.currentAttr, 0x1F);
        EXPECT_EQ(screen.cursorScreenCol(), c.x1);
        EXPECT_EQ(screen.cursorScreenRow(), c.y1);
    }
}

// The shorter side of 25 rows gives an inset of 12: the first frame runs from column 1 + 12 = 13
// to 80 - 12 = 68 on row 13, and 12 steps of two frames each follow it.
TEST_F(Boxes, TheLargestBoxTakes25Frames) {
    openBox(console, cornerXY(1, 1), cornerXY(80, 25), 0x1F);
    ASSERT_EQ(platform.recorded.size(), 25u);
    EXPECT_EQ(platform.recorded.front(), (Frame{13, 13, 68, 13}));
    EXPECT_EQ(platform.recorded.back(), (Frame{1, 1, 80, 25}));
    expectFrame(screen, 1, 1, 80, 25, 0x1F);
    EXPECT_EQ(screen.windowLeft(), 2);
    EXPECT_EQ(screen.windowTop(), 2);
    EXPECT_EQ(screen.windowRight(), 79);
    EXPECT_EQ(screen.windowBottom(), 24);
}

TEST_F(Boxes, TitlesAndFootersStandOnTheBorders) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::string title;
        Align titleAlign;
        std::string footer;
        Align footerAlign;
        int titleFrom, footerFrom;  // first screen columns drawn
    };
    // In a box W columns wide, the last character stands on box column W - 2 - col, where col is 3
    // for right-aligned text and (W - 1 - length) / 2 for centred text. For "abcd" in columns
    // 5-75, W is 71 and col is (70 - 4) / 2 = 33, so the text ends on box column 36, screen column
    // 40, and starts on 37.
    const Case cases[] = {
        {"right-aligned title in the largest box", 1, 1, 80, 25, "0123456789", Align::Right, "",
         Align::Centre, 66, 0},
        {"centred title, right-aligned footer", 5, 10, 75, 13, "abcd", Align::Centre, "xyz",
         Align::Right, 37, 68},
        {"both centred", 5, 10, 75, 13, "abcd", Align::Centre, "xyz", Align::Centre, 37, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillPattern();
        openBox(console, cornerXY(c.x1, c.y1), cornerXY(c.x2, c.y2), 0x1F,
                {c.title, c.titleAlign, 0x1E}, {c.footer, c.footerAlign, 0x4F});
        const int titleTo = c.titleFrom + static_cast<int>(c.title.size()) - 1;
        const int footerTo = c.footerFrom + static_cast<int>(c.footer.size()) - 1;
        for (int col = c.x1; col <= c.x2; ++col) {
            const bool inTitle = col >= c.titleFrom && col <= titleTo;
            const bool inFooter = !c.footer.empty() && col >= c.footerFrom && col <= footerTo;
            if (inTitle) {
                EXPECT_EQ(screen.charAt(col, c.y1), c.title[col - c.titleFrom]) << col;
                EXPECT_EQ(screen.attrAt(col, c.y1), 0x1E) << col;
            } else {
                // Beside the text the border must still be whole, in the frame's attribute and not
                // the title's.
                EXPECT_EQ(screen.charAt(col, c.y1), frameCell(c.x1, c.y1, c.x2, c.y2, col, c.y1))
                    << col;
                EXPECT_EQ(screen.attrAt(col, c.y1), 0x1F) << col;
            }
            if (inFooter) {
                EXPECT_EQ(screen.charAt(col, c.y2), c.footer[col - c.footerFrom]) << col;
                EXPECT_EQ(screen.attrAt(col, c.y2), 0x4F) << col;
            } else {
                EXPECT_EQ(screen.charAt(col, c.y2), frameCell(c.x1, c.y1, c.x2, c.y2, col, c.y2))
                    << col;
            }
        }
        EXPECT_EQ(screen.windowLeft(), c.x1 + 1);
        EXPECT_EQ(screen.windowBottom(), c.y2 - 1);
    }
}

// The _cp literals hold one byte a character, so size() counts screen cells and can be used in the
// column sums below.
TEST_F(Boxes, HebrewTitleOfAMenuBox) {
    // A menu footer, centred on the bottom border of an 80-column box.
    const std::string_view footer = "Esc - האיצי   הריחבל  Enter -ו ↑↓ םיציחב שמתשה "_cp;
    const std::string_view title = " עטק רחב "_cp;
    openBox(console, cornerXY(1, 3), cornerXY(80, 20), 0x1F, {title, Align::Centre, 0x1E},
            {footer, Align::Centre, 0x1E});
    // W = 80: title col (79 - 9) / 2 = 35, last character on column 80 - 2 - 35.
    EXPECT_EQ(rowText(screen, 3, 43 - 8, 43), title);
    EXPECT_EQ(screen.charAt(34, 3), kH);
    EXPECT_EQ(screen.charAt(44, 3), kH);
    // The footer's 47 characters give (79 - 47) / 2 = 16 and a last column of 80 - 2 - 16 = 62, so
    // it covers columns 16 to 62.
    const int footerLast = 80 - 2 - (79 - static_cast<int>(footer.size())) / 2;
    EXPECT_EQ(rowText(screen, 20, footerLast - static_cast<int>(footer.size()) + 1, footerLast),
              footer);
}

TEST_F(Boxes, LongTitlesAreCutTo80Characters) {
    // 90 characters right-aligned from col 3 of a box (1,1)-(80,3): after the cut to 80, the
    // writer stops at the box's left edge; nothing lands outside the box.
    std::string title;
    for (int i = 0; i < 90; ++i) {
        title.push_back(static_cast<char>('A' + i % 26));
    }
    openBox(console, cornerXY(1, 1), cornerXY(80, 3), 0x1F, {title, Align::Right, 0x1E},
            {title, Align::Centre, 0x1E});
    EXPECT_EQ(screen.charAt(75, 1), title[79]);  // the 80th character, last after the cut
    // With character 79 on column 75, character i stands on column i - 4; the first five would
    // fall left of the box and are not drawn.
    EXPECT_EQ(screen.charAt(1, 1), title[5]);
    // Checking the row is enough, since the box takes up columns 1 to 80.
    for (const auto& [col, row] : changedCells()) {
        ASSERT_LE(row, 3);
    }
}

TEST_F(Boxes, CloseBoxShrinksAndPutsThePictureBack) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<Frame> frames;
        Frame window;  // inside of the last frame
    };
    // Closing undoes the opening from the outside: the top-left corner moves in first, then the
    // bottom-right. The last frame is two cells across its shorter side, so nothing is left inside
    // it and the window comes out reversed, such as rows 18 to 17 for the first box.
    const Case cases[] = {
        {"three rows", 5, 16, 75, 18, {{5, 16, 75, 18}, {6, 17, 75, 18}}, {7, 18, 74, 17}},
        {"square",
         1,
         1,
         5,
         5,
         {{1, 1, 5, 5}, {2, 2, 5, 5}, {2, 2, 4, 4}, {3, 3, 4, 4}},
         {4, 4, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillPattern();
        const CornerXY tl = cornerXY(c.x1, c.y1);
        const CornerXY br = cornerXY(c.x2, c.y2);
        // Saved before the box opens, as this block is the picture that closeBox puts back.
        const ScreenBlock block = saveBlock(screen, tl, br);
        openBox(console, tl, br, 0x1F, {"title", Align::Centre, 0x1E});
        platform.recorded.clear();
        closeBox(console, tl, br, 0x70, block);
        EXPECT_EQ(platform.recorded, c.frames);
        for (const Frame& f : platform.recorded) {
            EXPECT_EQ(f.br, kBR) << f;
        }
        // Everything the opening drew, the title included, is gone again.
        EXPECT_TRUE(changedCells().empty());
        EXPECT_EQ(screen.windowLeft(), c.window.x1);
        EXPECT_EQ(screen.windowTop(), c.window.y1);
        EXPECT_EQ(screen.windowRight(), c.window.x2);
        EXPECT_EQ(screen.windowBottom(), c.window.y2);
        EXPECT_EQ(screen.currentAttr, 0x70);
        // The block is two columns and two rows larger than the box, at two bytes a cell: the 71
        // by 3 box needs 73 * 2 * 5 = 730 bytes.
        EXPECT_EQ(block.size(),
                  static_cast<std::size_t>((c.x2 - c.x1 + 3) * 2 * (c.y2 - c.y1 + 3)));
    }
}

// A box one cell high or wide has no step to shrink by, so closeBox neither draws a frame nor
// copies the block back. A caller closing such a box still has it on the screen.
TEST_F(Boxes, CloseBoxOfAThinBoxDrawsAndRestoresNothing) {
    struct Case {
        int x1, y1, x2, y2;
    };
    for (const auto& c : {Case{10, 7, 30, 7}, Case{10, 7, 10, 12}}) {
        const CornerXY tl = cornerXY(c.x1, c.y1);
        const CornerXY br = cornerXY(c.x2, c.y2);
        fillPattern();
        const ScreenBlock block = saveBlock(screen, tl, br);
        openBox(console, tl, br, 0x1F);
        // Taken after opening, so the comparison at the end is with the open box and not with the
        // pattern beneath it.
        const auto open = buffer();
        platform.recorded.clear();
        closeBox(console, tl, br, 0x70, block);
        EXPECT_TRUE(platform.recorded.empty());
        EXPECT_EQ(buffer(), open);  // the box stays: nothing is restored
    }
}

}  // namespace
}  // namespace zorvin::test
