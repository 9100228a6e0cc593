/*
 * Checks how a marked word is painted, redrawn and scrolled into view in the passage pane, and how
 * the pick moves between words. Each test loads lines with usePassage, places them with showPane,
 * then calls openState, which derives the view and the first pick from the exercise state those
 * calls left. Only after that may a test override pickedMarker or currentLine. The picker
 * functions then change the shared screen and state, and the tests compare both. Lines are
 * right-aligned, so positions count from the right edge, starting at 1.
 */
#include "dictionary/Picker.h"

#include <gtest/gtest.h>

#include "dictionary/DictionaryFixture.h"

namespace zorvin::test {
namespace {

// GoogleTest builds a new fixture object for each test, so no pick or view carries over from one
// test to the next. Within one test, calling openState again overwrites all four fields it sets.
struct PickerTest : DictionaryFixture {
    DictionaryState state;

    void openState() {
        const ExerciseState& ex = program.exercise;
        state.viewTop = ex.currentLine - ex.paneRow + 1;
        state.viewBottom = ex.currentLine;
        state.savedLine = ex.currentLine;
        // The view must be set before this call, because the search starts from the state passed
        // in.
        state.pickedMarker = firstMarkerInView(program.chosen.passage, state);
    }

    // Characters and attributes of pane row r, drawn positions first..last from the right.
    std::string drawn(int r, int first, int last) const {
        std::string out;
        // Position 1 is the rightmost cell, so counting down from last gives the characters in
        // screen order: for "ab word cd", position 10 supplies the leading 'a'.
        for (int k = last; k >= first; --k) {
            out.push_back(static_cast<char>(screen().charAt(paneCol(k), paneScreenRow(r))));
        }
        return out;
    }
    Attr attrOf(int r, int k) const { return screen().attrAt(paneCol(k), paneScreenRow(r)); }
    // Whether pane row r still shows the fill that row `fillRow` had.
    bool showsFill(int r, int fillRow) const {
        // Fill rows are lettered from 'A', so row 2 is 'B'. Checking a cell near each edge tells
        // an untouched or scrolled row from one a line was drawn on, since text would cover
        // position 1.
        const auto ch = static_cast<std::uint8_t>('A' + fillRow - 1);
        return screen().charAt(3, paneScreenRow(r)) == ch &&
               screen().charAt(paneCol(1), paneScreenRow(r)) == ch;
    }
};

// Lines "line N", with the given lines replaced.
std::vector<std::string> numbered(int count, std::vector<std::pair<int, std::string>> special) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        lines.push_back("line" + std::to_string(n));
    }
    // Keys are line numbers counted from 1 and must lie within 1 to count, because the index is
    // not checked.
    for (auto& [n, text] : special) {
        lines[static_cast<std::size_t>(n - 1)] = text;
    }
    return lines;
}

TEST_F(PickerTest, FirstPickPaintsTheWordAndRedrawsItsLine) {
    usePassage(80, {"top", "ab {word7} cd", "end [1] x"});
    showPane(3, 3, 1);
    openState();
    ASSERT_EQ(state.pickedMarker, 1);

    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kFirstPickAttr));
    // "ab word cd" stands right-aligned on pane row 2, the word on drawn positions 4-7.
    EXPECT_EQ(drawn(2, 1, 10), "ab word cd");
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(attrOf(2, k), k >= 4 && k <= 7 ? kFirstPickAttr : 0x1F) << k;
    }
    EXPECT_EQ(screen().charAt(3, paneScreenRow(2)), 'B') << "cells left of the line are kept";
    EXPECT_EQ(state.viewTop, 1);
    EXPECT_EQ(state.viewBottom, 3);

    // Attribute 0 leaves the word unpicked: the call returns false and the word's cells go back to
    // the plain 0x1F.
    EXPECT_FALSE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                                program.panes, state, 0));
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(attrOf(2, k), 0x1F) << k;
    }
}

TEST_F(PickerTest, RedrawHidesMarkersAndColoursGapRegions) {
    // Reading from the right: t, gap 1's region "s w", its closer, r.
    usePassage(80, {"r []{w3} s [1] t", "x [2] y"});
    showPane(2, 2, 2);
    openState();
    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(drawn(1, 1, 8), "r w s  t");
    // Listed from position 1 leftwards: t, the two blanks around the dropped tag, s, a blank, then
    // w. The pick's attribute wins over the region colour on w, and the text past the closer is
    // plain again.
    const Attr expected[] = {0x1F, 0x1F, 0x1C, 0x1C, 0x1C, kPickAttr, 0x1F, 0x1F};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(attrOf(1, k), expected[k - 1]) << k;
    }
}

TEST_F(PickerTest, FirstMarkerInView) {
    usePassage(80, numbered(12, {{2, "{a1} {b2}"}, {4, "{c3}"}, {10, "x [1] y"}}));
    struct Case {
        int currentLine, paneRow, expected;
    };
    const Case cases[] = {
        {10, 10, 1},  // top row on line 1
        {10, 8, 3},   // top row on line 3: the two markers of line 2 lie above
        {10, 7, 3},   // top row on line 4, which holds marker 3
        {10, 5, 4},   // markers only above the top row: markerCount + 1
    };
    for (const Case& c : cases) {
        showPane(c.currentLine, c.paneRow, 1);
        openState();
        EXPECT_EQ(state.pickedMarker, c.expected) << c.paneRow;
    }
}

TEST_F(PickerTest, WordAboveThePaneScrollsItOntoRowTwo) {
    usePassage(80, numbered(10, {{4, "x {deep4} y"}, {10, "z [1]"}}));
    showPane(10, 5, 1);
    openState();  // top row on line 6
    state.pickedMarker = 1;

    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(state.viewTop, 3);
    EXPECT_EQ(state.viewBottom, 7);
    EXPECT_EQ(drawn(2, 1, 8), "x deep y");
    EXPECT_EQ(attrOf(2, 3), kPickAttr);
    EXPECT_EQ(attrOf(2, 1), 0x1F);
    EXPECT_EQ(drawn(1, 1, 5), "line3") << "the line before the word's comes in on row 1";
    // The view moved up three lines, from 6 to 3, so the old rows slid down by three and row 4 now
    // shows the fill of row 1.
    for (int r = 4; r <= 13; ++r) {
        EXPECT_TRUE(showsFill(r, r - 3)) << r;
    }
}

TEST_F(PickerTest, WordOnLineOneBringsTheTitleLineIn) {
    usePassage(80, numbered(7, {{1, "a {first1} b"}, {7, "c [1]"}}));
    showPane(7, 5, 1);
    openState();  // top row on line 3
    ASSERT_EQ(state.pickedMarker, 2) << "no marker on line 3 or below";
    state.pickedMarker = 1;

    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(state.viewTop, 0);
    EXPECT_EQ(drawn(1, 1, 5), "TITLE");
    EXPECT_EQ(drawn(2, 1, 9), "a first b");
    EXPECT_EQ(attrOf(2, 3), kPickAttr);
}

TEST_F(PickerTest, WordBelowPaneRowScrollsOneLinePastIt) {
    // The review: the pane back at the start, the whole text open to the pick.
    usePassage(80, numbered(21, {{16, "p {late16} q"}, {21, "^^^"}}));
    showPane(13, 13, 2);
    openState();
    program.exercise.currentLine = 21;
    ASSERT_EQ(state.pickedMarker, 1);

    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(state.viewTop, 5);
    EXPECT_EQ(state.viewBottom, 17);
    EXPECT_EQ(drawn(12, 1, 8), "p late q");
    EXPECT_EQ(attrOf(12, 5), kPickAttr);
    EXPECT_EQ(drawn(13, 1, 6), "line17");
    // A scroll of four lines moves old row 5 to row 1 and old row 13 to row 9; the rows below are
    // newly drawn.
    for (int r = 1; r <= 9; ++r) {
        EXPECT_TRUE(showsFill(r, r + 4)) << r;
    }
}

TEST_F(PickerTest, WordOnTheLineBeforeTheEndLineNeverBringsTheEndLineIn) {
    // The review after a short passage: the end line is currentLine and stays hidden.
    usePassage(80, numbered(5, {{4, "p {last4} q"}, {5, "^^^ end"}}));
    showPane(4, 4, 2);
    openState();
    program.exercise.currentLine = 5;
    ASSERT_EQ(state.pickedMarker, 1);

    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(state.viewTop, 1);
    EXPECT_EQ(state.viewBottom, 4);
    EXPECT_EQ(drawn(4, 1, 8), "p last q");
    EXPECT_EQ(attrOf(4, 5), kPickAttr);
    for (int r = 1; r <= 13; ++r) {
        EXPECT_EQ(rowText(screen(), paneScreenRow(r), 2, 79).find('^'), std::string::npos) << r;
    }
}

TEST_F(PickerTest, ScrollingDownStopsAtCurrentLineRightOfItsTag) {
    // Line 6 holds gap 2's tag: "vis" stands right of it, "hid" left of it.
    usePassage(80, numbered(8, {{1, "a {top5} b"}, {6, "{hid9} zz [2] {vis8} yy"}}));
    showPane(6, 2, 2);
    openState();  // lines 5 and 6 on rows 1 and 2
    state.pickedMarker = 1;
    ASSERT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    // Up to the title line, then one line down again: with two rows in view, line 1 stood on
    // the bottom one.
    ASSERT_EQ(state.viewTop, 1);

    pickNextWord(program.screen, program.chosen.passage, program.exercise, program.panes, state);
    EXPECT_EQ(state.pickedMarker, 2);
    EXPECT_EQ(state.viewTop, 5);
    EXPECT_EQ(state.viewBottom, 6);
    EXPECT_EQ(drawn(2, 1, 7), " vis yy");
    EXPECT_EQ(attrOf(2, 4), kPickAttr);
    EXPECT_EQ(attrOf(2, 3), 0x1F);
    const std::string row = rowText(screen(), paneScreenRow(2), 2, 79);
    EXPECT_EQ(row.find('z'), std::string::npos) << "nothing left of the tag is shown";
    EXPECT_EQ(row.find('h'), std::string::npos);

    // The word left of the tag cannot be picked: the pick stays.
    pickNextWord(program.screen, program.chosen.passage, program.exercise, program.panes, state);
    EXPECT_EQ(state.pickedMarker, 2);
    EXPECT_EQ(attrOf(2, 4), kPickAttr);
    EXPECT_EQ(drawn(2, 1, 7), " vis yy");
}

TEST_F(PickerTest, NextAndPreviousStopAtBothEnds) {
    usePassage(80, {"{one1} {two2}", "{three3}", "x [1]"});
    showPane(3, 3, 1);
    openState();
    ASSERT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kFirstPickAttr));
    ASSERT_EQ(state.pickedMarker, 1);

    // The pick cannot go below 1, yet the call still repaints the word, now with kPickAttr in
    // place of kFirstPickAttr.
    pickPreviousWord(program.screen, program.chosen.passage, program.exercise, program.panes,
                     state);
    EXPECT_EQ(state.pickedMarker, 1);
    EXPECT_EQ(attrOf(1, 1), kPickAttr) << "\"two\", the first in reading order, is drawn rightmost";

    pickNextWord(program.screen, program.chosen.passage, program.exercise, program.panes, state);
    EXPECT_EQ(state.pickedMarker, 2);
    EXPECT_EQ(attrOf(1, 1), 0x1F) << "the word left behind loses its paint";
    EXPECT_EQ(attrOf(1, 5), kPickAttr);

    pickNextWord(program.screen, program.chosen.passage, program.exercise, program.panes, state);
    // The pick is already on 3, the last marker, so this second call must change nothing.
    pickNextWord(program.screen, program.chosen.passage, program.exercise, program.panes, state);
    EXPECT_EQ(state.pickedMarker, 3);
    EXPECT_EQ(drawn(2, 1, 5), "three");
    EXPECT_EQ(attrOf(2, 1), kPickAttr);
    EXPECT_EQ(attrOf(1, 5), 0x1F);
}

TEST_F(PickerTest, WordWhoseBraceIsOnAnEarlierLineIsPaintedToTheLineStart) {
    usePassage(80, {"abc {xy", "zz9} qq", "x [1]"});
    showPane(3, 3, 1);
    openState();
    ASSERT_EQ(state.pickedMarker, 1);
    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(drawn(2, 1, 5), "zz qq");
    const Attr expected[] = {0x1F, 0x1F, 0x1F, kPickAttr, kPickAttr};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(attrOf(2, k), expected[k - 1]) << k;
    }
}

TEST_F(PickerTest, LongLineIsCutAtThePaneEdge) {
    // Seventy letters cannot fit a 40-column screen, so the line must stop at column 2, the pane's
    // leftmost cell, and leave column 1 with its blank and attribute 0x07.
    usePassage(40, {"{" + std::string(70, 'w') + "5}", "x [1]"});
    showPane(2, 2, 1);
    openState();
    EXPECT_TRUE(showMarkedWord(program.screen, program.chosen.passage, program.exercise,
                               program.panes, state, kPickAttr));
    EXPECT_EQ(screen().charAt(2, 3), 'w');
    EXPECT_EQ(screen().attrAt(2, 3), kPickAttr);
    EXPECT_EQ(screen().charAt(1, 3), ' ') << "nothing left of the pane";
    EXPECT_EQ(screen().attrAt(1, 3), 0x07);
}

}  // namespace
}  // namespace zorvin::test
