/*
 * Checks scrolling of the passage pane after a passage has been drawn. The tests draw first,
 * because scrollPassagePane works from the currentLine and paneRow that the drawing leaves in
 * program.exercise; its last two arguments are the line count and whether to go up. With the pane
 * full, currentLine belongs to the bottom row, so the top row shows currentLine - 12. One test
 * instead writes lines through prepareMarkedLine and writeMarkedRight and compares them with the
 * pane drawing.
 */
#include <gtest/gtest.h>

#include "screen/LineWriter.h"
#include "view/PaneFixture.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin::test {
namespace {

std::vector<std::string> numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        // Padding to three digits keeps each name four cells wide for right(row, 4). count must
        // stay below 1000, since a four-digit number would wrap the unsigned 3 - n.size().
        lines.push_back("L" + std::string(3 - n.size(), '0') + n);
    }
    return lines;
}

void draw(PaneFixture& f) {
    drawPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise, f.program.panes,
                    kPaneAttr, kGapAttr);
}

TEST(Scrolling, HundredLinesUpFromTheEndOfALongPassage) {
    PaneFixture f;
    PassageBuilder().lines(numbered(120)).into(f.program);
    f.start(1);
    draw(f);
    ASSERT_EQ(f.program.exercise.paneRow, 13);
    ASSERT_EQ(f.program.exercise.currentLine, 121);
    EXPECT_EQ(f.right(1, 4), "L109");
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 100, true);
    EXPECT_EQ(f.program.exercise.currentLine, 21);
    EXPECT_EQ(f.program.exercise.paneRow, 13);
    EXPECT_EQ(f.right(1, 4), "L009");
    EXPECT_EQ(f.right(13, 4), "L021");
}

// A count larger than the room above is cut short. Five lines never fill the pane, so L001 is
// already on top and nothing moves, currentLine included. With 20 lines the top is L009, so only 8
// of the 100 steps happen and currentLine goes from 21 to 13.
TEST(Scrolling, UpStopsWithLineOneOnTheTopRow) {
    PaneFixture f;
    PassageBuilder().lines(numbered(5)).into(f.program);
    f.start(1);
    draw(f);
    const std::string before = f.paneCells();
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 3, true);
    EXPECT_EQ(f.paneCells(), before);
    EXPECT_EQ(f.program.exercise.currentLine, 6);

    PaneFixture g;
    PassageBuilder().lines(numbered(20)).into(g.program);
    g.start(1);
    draw(g);
    scrollPassagePane(g.program.screen, g.program.chosen.passage, g.program.exercise,
                      g.program.panes, 100, true);
    EXPECT_EQ(g.right(1, 4), "L001");
    EXPECT_EQ(g.program.exercise.currentLine, 13);
    scrollPassagePane(g.program.screen, g.program.chosen.passage, g.program.exercise,
                      g.program.panes, 1, true);
    EXPECT_EQ(g.right(1, 4), "L001");
}

TEST(Scrolling, DownStopsBeforeTheEndLineAndOnTheGapLine) {
    PaneFixture f;
    PassageBuilder().lines(numbered(20)).into(f.program);
    f.start(1);
    draw(f);
    const std::string atEnd = f.paneCells();
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 1, false);  // the end line is in view
    EXPECT_EQ(f.paneCells(), atEnd);
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 3, true);
    // Three up went from 21 to 18. Five down would pass the end, but scrolling stops at 20, the
    // last line before the end line, and does not bring back the blank row.
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 5, false);
    EXPECT_EQ(f.program.exercise.currentLine, 20);
    EXPECT_EQ(f.right(13, 4), "L020");
    EXPECT_EQ(f.right(1, 4), "L008");

    PaneFixture g;
    auto lines = numbered(20);
    lines[15] = "g[1]hL016";
    PassageBuilder().lines(lines).gap("r.", "w.", "x.").into(g.program);
    g.start(1);
    draw(g);
    const std::string drawn = g.paneCells();
    ASSERT_EQ(g.program.exercise.currentLine, 16);
    scrollPassagePane(g.program.screen, g.program.chosen.passage, g.program.exercise,
                      g.program.panes, 1, false);  // the gap's line is on its row
    EXPECT_EQ(g.paneCells(), drawn);
    // Back up two lines and down again: the gap's line comes back through the pane drawing,
    // exactly as the question loop drew it.
    scrollPassagePane(g.program.screen, g.program.chosen.passage, g.program.exercise,
                      g.program.panes, 2, true);
    EXPECT_EQ(g.right(13, 4), "L014");
    scrollPassagePane(g.program.screen, g.program.chosen.passage, g.program.exercise,
                      g.program.panes, 5, false);
    EXPECT_EQ(g.program.exercise.currentLine, 16);
    EXPECT_EQ(g.paneCells(), drawn);
}

TEST(Scrolling, LinesWrittenInMatchThePaneDrawingCellForCell) {
    // Twelve lines and the end line fill the 13 rows exactly, so nothing scrolls and line n stays
    // on row n in both panes. The regions cover part of a line, several lines and several on one
    // line.
    const std::vector<std::string> lines = {"a[1]b", "in region", "more {word12} region",
                                            "c[]d",  "plain",     "e[]f[2]g",
                                            "h[3]i", "still",     "j[]k[4]l",
                                            "m[5]n", "o",         "p[]"};
    PaneFixture drawn;
    PassageBuilder().lines(lines).into(drawn.program);
    // Gap 6 lies past every tag, so no line is cut short and prepareMarkedLine turns all five tags
    // into switches.
    drawn.start(6);
    draw(drawn);
    ASSERT_EQ(drawn.program.exercise.currentLine, 13);

    PaneFixture written;
    PassageBuilder().lines(lines).into(written.program);
    written.start(6);
    Screen& s = written.program.screen;
    // The window covers the same cells as the pane, so window row n is pane row n.
    s.setWindow(2, 3, 79, 15);
    s.currentAttr = 0x07;
    for (int n = 1; n <= 12; ++n) {
        writeMarkedRight(
            s, 1, n, prepareMarkedLine(written.program.chosen.passage, written.program.exercise, n),
            kPaneAttr);
    }
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(written.right(n, 30), drawn.right(n, 30)) << n;
        EXPECT_EQ(written.rightAttrs(n, 30), drawn.rightAttrs(n, 30)) << lines[n - 1];
    }
}

TEST(Scrolling, CountZeroOnlySetsTheWindow) {
    PaneFixture f;
    PassageBuilder().lines(numbered(20)).into(f.program);
    f.start(1);
    draw(f);
    // The window is first set to the whole screen, so that the pane's bounds read back below can
    // only come from the scroll call.
    f.program.screen.setWindow(1, 1, 80, 25);
    const std::string before = f.paneCells();
    scrollPassagePane(f.program.screen, f.program.chosen.passage, f.program.exercise,
                      f.program.panes, 0, true);
    EXPECT_EQ(f.paneCells(), before);
    EXPECT_EQ(f.program.screen.windowLeft(), 2);
    EXPECT_EQ(f.program.screen.windowTop(), 3);
    EXPECT_EQ(f.program.screen.windowBottom(), 15);
}

}  // namespace
}  // namespace zorvin::test
