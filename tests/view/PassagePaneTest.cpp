/*
 * Checks how a passage is drawn into the pane, flush right and worked through from right to left,
 * with markers turned into colour. Most tests build a passage into a PaneFixture's program, set
 * gap, line and row with start, draw, and read back characters, attributes and the position the
 * drawing reached. That position lives in program.exercise, which the drawing both starts from and
 * moves on. The last two tests call lineStartsMarked and prepareMarkedLine directly, without
 * drawing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "view/PaneFixture.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin::test {
namespace {

// Goes on from currentLine and paneRow in exercise, so a second call without a new start continues
// where the first one stopped.
void draw(PaneFixture& f) {
    drawPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise, f.program.panes,
                    kPaneAttr, kGapAttr);
}

TEST(PassagePane, TagAtTheLineEndDrawsNothingAndStaysOnTheLine) {
    PaneFixture f;
    // The drawing runs from the right end to the current gap's tag. Here the tag is the rightmost
    // thing on the line, so all 75 cells (columns 2 to 76) keep their old attribute.
    PassageBuilder().line("abc[1]").gap("r.", "w.", "x.").into(f.program);
    f.start(1);
    draw(f);
    EXPECT_EQ(f.right(1, 75), std::string(75, ' '));
    EXPECT_EQ(f.rightAttrs(1, 75), std::string(75, '.'));
    EXPECT_EQ(f.program.exercise.currentLine, 1);
    EXPECT_EQ(f.program.exercise.paneRow, 1);
}

TEST(PassagePane, RevealsUpToTheTagThenTheWholeLineWithItsRegion) {
    PaneFixture f;
    PassageBuilder().line("P2 []REG[1] P1").gap("r.", "w.", "x.").into(f.program);
    f.start(1);
    draw(f);
    EXPECT_EQ(f.right(1, 10), "        P1");
    EXPECT_EQ(f.rightAttrs(1, 3), "NNN");
    EXPECT_EQ(f.rightAttrs(1, 4)[0], '.');

    // No tag [2] exists, so nothing stops the drawing and it runs on to the end line. Going right
    // to left, [1] opens the region and [] closes it, which colours REG alone.
    f.program.exercise.currentGap = 2;
    draw(f);
    EXPECT_EQ(f.right(1, 9), "P2 REG P1");
    EXPECT_EQ(f.rightAttrs(1, 9), "NNNMMMNNN");
    // The end line is reached and never drawn; its row is the next one.
    EXPECT_EQ(f.program.exercise.currentLine, 2);
    EXPECT_EQ(f.program.exercise.paneRow, 2);
    EXPECT_EQ(f.right(2, 3), "   ");
}

struct RegionCase {
    const char* name;
    // Serves as both the passage line and the pane row to start on, so pane row n holds line n in
    // every case.
    int startLine;
    // Expected attribute strings of pane rows 1..3 (right-hand cells), "" for not drawn.
    const char* row1;
    const char* row2;
    const char* row3;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class RegionOverLines : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionOverLines, ColourDependsOnWhereTheCallStarts) {
    const RegionCase& c = GetParam();
    PaneFixture f;
    PassageBuilder().lines({"x[1]b", "mid", "c[]d"}).gap("r.", "w.", "x.").into(f.program);
    f.start(2, c.startLine, c.startLine);
    draw(f);
    const char* rows[] = {c.row1, c.row2, c.row3};
    for (int r = 1; r <= 3; ++r) {
        const std::string want = rows[r - 1];
        if (!want.empty()) {
            EXPECT_EQ(f.rightAttrs(r, static_cast<int>(want.size())), want)
                << c.name << " row " << r;
        }
    }
    EXPECT_EQ(f.right(1, 2) + f.right(2, 3) + f.right(3, 2),
              c.startLine == 1 ? "xbmidcd" : std::string("  ") + "midcd");
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionOverLines,
                         ::testing::Values(RegionCase{"from the line before", 1, "MN", "MMM", "NM"},
                                           RegionCase{"started on the middle line", 2, "", "NNN",
                                                      "NM"}));

TEST(PassagePane, GapLineInsideAnEarlierRegionIgnoresItsCloserWhenStartedOn) {
    for (int start : {1, 2}) {
        PaneFixture f;
        PassageBuilder()
            .lines({"x[1]b", "e[2]c[]d"})
            .gap("r.", "w.", "x.")
            .gap("r.", "w.", "x.")
            .into(f.program);
        f.start(2, start, start);
        draw(f);
        // Drawn only up to the tag of gap 2: "c" and "d"; "e" stays hidden.
        EXPECT_EQ(f.right(2, 3), " cd") << start;
        EXPECT_EQ(f.rightAttrs(2, 2), start == 1 ? "NM" : "NN") << start;
        EXPECT_EQ(f.program.exercise.currentLine, 2);
    }
}

// Braces vanish together with the digits inside them, and a lone ] takes the character before it
// along, so "pa]z" shows "pz". The marks ~ and | that prepareMarkedLine uses as switches are
// ordinary characters to the pane drawing.
TEST(PassagePane, MarkersTakeNoCellsAndWriterMarksAreDrawn) {
    struct Case {
        const char* stored;
        const char* drawn;
    } cases[] = {
        {"x{word12}y", "xwordy"}, {"ab}c", "abc"},    {"pa]z", "pz"}, {"{w}", "w"},
        {"~|#", "~|#"},           {"a[]b[]c", "abc"},
    };
    for (const auto& c : cases) {
        PaneFixture f;
        PassageBuilder().line(c.stored).into(f.program);
        f.start(1);
        draw(f);
        const std::string want = c.drawn;
        // One cell more than the text is read, and it must be blank, so a marker drawn at the left
        // end would show up.
        EXPECT_EQ(f.right(1, static_cast<int>(want.size()) + 1), " " + want) << c.stored;
    }
}

TEST(PassagePane, EmptyLineTakesARowAndTheEndLineIsNeverDrawn) {
    PaneFixture f;
    PassageBuilder().lines({"a", "", "b", "zz^^^zz", "after"}).into(f.program);
    f.start(1);
    draw(f);
    EXPECT_EQ(f.right(1, 1), "a");
    EXPECT_EQ(f.right(2, 1), " ");
    EXPECT_EQ(f.right(3, 1), "b");
    EXPECT_EQ(f.right(4, 7), std::string(7, ' '));
    EXPECT_EQ(f.program.exercise.currentLine, 4);
    EXPECT_EQ(f.program.exercise.paneRow, 4);
}

TEST(PassagePane, LongPassageScrollsAndLeavesTheBottomRowBlank) {
    PaneFixture f;
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) {
        lines.push_back("L" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    PassageBuilder().lines(lines).into(f.program);
    f.start(1);
    draw(f);
    for (int r = 1; r <= 12; ++r) {
        // The pane has 13 rows and the end line takes the last, so eight lines have scrolled off.
        // Row r holds line r + 8, at index r + 7: L09 on row 1, L20 on row 12.
        EXPECT_EQ(f.right(r, 3), lines[static_cast<std::size_t>(r + 7)]) << r;
    }
    EXPECT_EQ(f.right(13, 3), "   ");
    EXPECT_EQ(f.rightAttrs(13, 3), "NNN");  // blanked by the scroll in the text colour
    EXPECT_EQ(f.program.exercise.paneRow, 13);
    EXPECT_EQ(f.program.exercise.currentLine, 21);
}

TEST(PassagePane, WideLinesAreCutAtThePaneEdgeInBothWidths) {
    for (int width : {80, 40}) {
        PaneFixture f(width);
        std::string line;
        for (int i = 0; i < 80; ++i) {
            line.push_back(static_cast<char>(i < 26   ? 'a' + i
                                             : i < 52 ? 'A' + i - 26
                                                      : '0' + i % 10));
        }
        PassageBuilder()
            .title(width == 80 ? wideTitle() : narrowTitle())
            .line(line)
            .into(f.program);
        f.start(1);
        draw(f);
        // Columns 2 to width - 4 can hold text: 75 cells at width 80, 35 at width 40. The left end
        // of the line is what gets cut, so column 2 shows line[5], 'f', or line[45], 'T'.
        const int held = width - 5;
        const Screen& s = f.program.screen;
        // The rightmost character on column width - 4, the last one held on column 2.
        EXPECT_EQ(s.charAt(width - 4, 3), static_cast<std::uint8_t>(line.back())) << width;
        EXPECT_EQ(s.charAt(2, 3),
                  static_cast<std::uint8_t>(line[80 - static_cast<std::size_t>(held)]))
            << width;
        // The columns beside the text area keep blanks in 07h, which shows that the cut line did
        // not spill over.
        for (int c : {1, width - 3, width - 2, width - 1}) {
            EXPECT_EQ(s.charAt(c, 3), ' ') << width << " column " << c;
            EXPECT_EQ(s.attrAt(c, 3), 0x07) << width << " column " << c;
        }
    }
}

TEST(LineStartsMarked, LooksBackToTheLastTagOrCloser) {
    PaneFixture f;
    PassageBuilder().lines({"x[1]b", "mid", "c[]d", "e", "a[3]b[]c[2]d", "next"}).into(f.program);
    const bool want[] = {false, false, true, true, false, false, true};
    for (int n = 0; n <= 6; ++n) {
        EXPECT_EQ(lineStartsMarked(f.program.chosen.passage, n), want[n]) << n;
    }
}

TEST(PrepareMarkedLine, TurnsMarkersIntoColourSwitches) {
    PaneFixture f;
    PassageBuilder().lines({"x[1]b", "mid", "c[]d", "a[]b[2]c{w3}"}).into(f.program);
    // Tags up to the current gap become ~, which switches the region colour on, and [] becomes |,
    // which switches it off. A line that starts marked gets a ~ at its right end, where reading
    // begins, as in "mid~". Later tags stay as they are, so [2] survives when the gap is 1, and
    // braces are left in place.
    f.program.exercise.currentGap = 2;
    EXPECT_EQ(prepareMarkedLine(f.program.chosen.passage, f.program.exercise, 1), "x~b");
    EXPECT_EQ(prepareMarkedLine(f.program.chosen.passage, f.program.exercise, 2), "mid~");
    EXPECT_EQ(prepareMarkedLine(f.program.chosen.passage, f.program.exercise, 3), "c|d~");
    EXPECT_EQ(prepareMarkedLine(f.program.chosen.passage, f.program.exercise, 4), "a|b~c{w3}");
    f.program.exercise.currentGap = 1;
    EXPECT_EQ(prepareMarkedLine(f.program.chosen.passage, f.program.exercise, 4), "a|b[2]c{w3}");
}

}  // namespace
}  // namespace zorvin::test
