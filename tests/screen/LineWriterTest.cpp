// The marked-up line writer: right-aligned columns, attribute switches, hidden dictionary marks,
// "#" splits and centring.

#include "screen/LineWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"

namespace zorvin::test {
namespace {

// Cells expected on one screen row: chars from screen column `from` on, with one attribute
// letter per character: 'n' for the attribute given to the call, 'e' for emphasis 1Ch.
struct Drawn {
    // Both are screen coordinates counted from 1, whatever window the text was written through.
    int row, from;
    std::string chars, attrs;
};

// Fixture for the writer's tests: a test lists the runs of cells it expects, and expectDrawn
// checks their contents and then that the set of changed cells is exactly those.
class LineWriter : public ScreenTest {
  protected:
    // Every expected cell is drawn, and no other cell changed.
    void expectDrawn(const std::vector<Drawn>& drawn, Attr given) {
        std::vector<std::pair<int, int>> expected;
        for (const auto& d : drawn) {
            // The loop indexes attrs by positions in chars, so a shorter attrs would be read past
            // its end.
            ASSERT_EQ(d.chars.size(), d.attrs.size());
            for (std::size_t i = 0; i < d.chars.size(); ++i) {
                const int col = d.from + static_cast<int>(i);
                expected.emplace_back(col, d.row);
                EXPECT_EQ(screen.charAt(col, d.row), static_cast<std::uint8_t>(d.chars[i]))
                    << "column " << col << " row " << d.row;
                EXPECT_EQ(screen.attrAt(col, d.row), d.attrs[i] == 'e' ? kEmphasisAttr : given)
                    << "column " << col << " row " << d.row;
            }
        }
        // The two lists are compared element by element, so the expected cells are put into row
        // order, then column order, to match changedCells.
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        // Runs may overlap while a changed cell is listed once; unique drops only neighbouring
        // duplicates and so relies on the sort above.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(changedCells(), expected);
    }
};

struct MarkedCase {
    const char* name;
    int x1, y1, x2, y2;  // window
    int cursorY;         // window row of the cursor before the call
    // The arguments of the call, in window terms. The last character stands on window column W - 2
    // - col, so col 1 in 80 columns ends the text on column 77, and a larger col moves it left.
    int col, row;
    std::string text;
    Attr attr;
    std::vector<Drawn> drawn;
};

// The expected cells follow from reading the text right to left. In "AB|CD~EF", EF has the given
// attribute, ~ turns emphasis on for CD, and | turns it off for AB. In "x{word12}y", } skips the 2
// beside it whatever it is, then the digits after that, here the 1, and { draws nothing. At a #,
// the part to the right has gone on the given row, and the part to the left goes on the row below
// the cursor.
TEST_F(LineWriter, WriteMarkedRight) {
    const MarkedCase cases[] = {
        {"emphasis run between ~ and |",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "AB|CD~EF",
         0x1F,
         {{1, 72, "ABCDEF", "nneenn"}}},
        {"dictionary marks are hidden with their number",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "x{word12}y",
         0x1F,
         {{1, 72, "xwordy", "nnnnnn"}}},
        {"~ without | colours everything to its left",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "A~B",
         0x4F,
         {{1, 76, "AB", "en"}}},
        {"# puts its left part on the row under the cursor",
         1,
         1,
         80,
         25,
         1,
         6,
         1,
         "L2  #L1",
         0x1F,
         {{1, 71, "L1", "nn"}, {2, 69, "L2  ", "nnnn"}}},
        {"# follows the cursor row, not the row given",
         1,
         1,
         80,
         25,
         5,
         1,
         1,
         "B#A",
         0x1F,
         {{1, 77, "A", "n"}, {6, 77, "B", "n"}}},
        {"each part of a split starts with the given attribute",
         1,
         1,
         80,
         25,
         3,
         1,
         3,
         "ab#c~d",
         0x70,
         {{3, 76, "cd", "en"}, {4, 76, "ab", "nn"}}},
        {"parts left of a second # overlay one another",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "CC#B#AAA",
         0x1F,
         {{1, 75, "AAA", "nnn"}, {2, 76, "CC", "nn"}}},
        {"window columns 11-70, rows from 5",
         11,
         5,
         70,
         10,
         1,
         1,
         2,
         "hello",
         0x1F,
         {{6, 63, "hello", "nnnnn"}}},
        {"five characters in a 20-column window: window columns 13-17",
         31,
         2,
         50,
         9,
         1,
         1,
         1,
         "abcde",
         0x1F,
         {{2, 43, "abcde", "nnnnn"}}},
        {"col 0 is the third cell from the right edge",
         31,
         2,
         50,
         9,
         1,
         0,
         1,
         "ab",
         0x1F,
         {{2, 47, "ab", "nn"}}},
        {"} passes over its left neighbour untested",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "ab}c",
         0x1F,
         {{1, 76, "ac", "nn"}}},
        {"} passes over its neighbour, then digits",
         1,
         1,
         80,
         25,
         1,
         1,
         1,
         "q12b}c",
         0x1F,
         {{1, 76, "qc", "nn"}}},
        {"a left part below the screen is dropped",
         1,
         1,
         80,
         25,
         25,
         1,
         1,
         "B#A",
         0x1F,
         {{1, 77, "A", "n"}}},
        {"empty text", 1, 1, 80, 25, 1, 1, 1, "", 0x1F, {}},
        {"markers only", 1, 1, 80, 25, 1, 1, 1, "~|{", 0x1F, {}},
        {"a dictionary number alone", 1, 1, 80, 25, 1, 1, 1, "{12}", 0x1F, {}},
        {"a lone #", 1, 1, 80, 25, 1, 1, 1, "#", 0x1F, {}},
        {"# between markers", 1, 1, 80, 25, 1, 1, 1, "~#{7}|", 0x1F, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillPattern();
        screen.setWindow(c.x1, c.y1, c.x2, c.y2);
        // The cursor row is relative to the window just set, and it decides where the part left of
        // a # lands.
        screen.gotoXY(1, c.cursorY);
        const auto window = std::make_pair(screen.windowTopLeft, screen.windowBottomRight);
        writeMarkedRight(screen, c.col, c.row, c.text, c.attr);
        expectDrawn(c.drawn, c.attr);
        // The writer reads the console state and never changes it.
        EXPECT_EQ(std::make_pair(screen.windowTopLeft, screen.windowBottomRight), window);
        EXPECT_EQ(screen.whereY(), c.cursorY);
        EXPECT_EQ(screen.whereX(), 1);
    }
}

// Between the two words lie 999,999 empty parts. A writer that called itself once for each part
// could run out of stack here.
TEST_F(LineWriter, AHugeRunOfLineBreaksEnds) {
    // Every part but the last lands on the row under the cursor; the first one stays on top.
    std::string text = "first" + std::string(1000000, '#') + "last";
    writeMarkedRight(screen, 1, 1, text, 0x1F);
    expectDrawn({{1, 74, "last", "nnnn"}, {2, 73, "first", "nnnnn"}}, 0x1F);
}

// The last of the 25 characters stands on column 77, so the text starts on 78 - 25 = 53.
TEST_F(LineWriter, HebrewTextStandsInItsStoredOrder) {
    const std::string_view text = "(ל/כ)? םייסל הצור התא םאה"_cp;
    writeMarkedRight(screen, 1, 4, text, 0x4F);
    EXPECT_EQ(rowText(screen, 4, 78 - static_cast<int>(text.size()), 77), text);
}

TEST_F(LineWriter, WriteCentered) {
    struct Case {
        const char* name;
        int width, x1, x2;
        std::string text;
        int from;  // first screen column drawn
        std::string drawn;
    };
    const std::string twenty(20, 'a');
    const std::string twentyOne(21, 'b');
    // Centring uses col = (W - 1 - length) / 2 and the same right-hand rule as writeMarkedRight.
    // Twenty characters in 80 columns give 59 / 2 = 29, a last column of 80 - 2 - 29 = 49 and a
    // first of 30. "|abc~" counts as five: col is 37, the last column 41, and the three letters
    // drawn start on 39.
    const Case cases[] = {
        {"20 characters: 29 free cells left, 31 right", 80, 1, 80, twenty, 30, twenty},
        {"21 characters", 80, 1, 80, twentyOne, 29, twentyOne},
        {"40 columns", 40, 1, 40, twenty, 10, twenty},
        {"window 21-80", 80, 21, 80, twenty, 40, twenty},
        {"markers count in the length but draw nothing", 80, 1, 80, "|abc~", 39, "abc"},
        {"one character", 80, 1, 80, "x", 39, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useMode(c.width);
        screen.setWindow(c.x1, 3, c.x2, 9);
        writeCentered(screen, 2, c.text, 0x1F);
        std::string attrs(c.drawn.size(), 'n');
        // The ~ at the right end is met before any letter, so all three are emphasised.
        if (c.drawn == "abc") {
            attrs = "eee";
        }
        // Row 2 of a window whose top is screen row 3 is screen row 4.
        expectDrawn({{4, c.from, c.drawn, attrs}}, 0x1F);
    }
}

TEST_F(LineWriter, TextsWiderThanTheWindowAreCutAtItsLeftEdge) {
    screen.setWindow(21, 2, 40, 2);
    const std::string text = "0123456789abcdefghijklmnopqrst";  // 30 characters
    writeMarkedRight(screen, 1, 1, text, 0x1F);
    // The last character stands on window column 17; 17 characters fit before the edge.
    expectDrawn({{2, 21, text.substr(13), std::string(17, 'n')}}, 0x1F);

    // Restores the pattern so that changedCells no longer reports the right-aligned text.
    fillPattern();
    writeCentered(screen, 1, text, 0x1F);
    // With 30 characters in 20 columns there is no free space to halve, so the check is just that
    // nothing leaves the window, not where the text stands.
    for (const auto& [col, row] : changedCells()) {
        EXPECT_GE(col, 21);
        EXPECT_LE(col, 40);
        EXPECT_EQ(row, 2);
    }
}

}  // namespace
}  // namespace zorvin::test
