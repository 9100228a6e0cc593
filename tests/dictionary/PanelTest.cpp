/*
 * Runs the whole dictionary dialog with scripted keys and checks the screens it showed on the way.
 * A test sets up the passage and pane, writes a dictionary file or leaves it out, queues the keys
 * and then calls runDictionary. The platform takes a snapshot before each key is handed over, so
 * shots[i] is the screen on which key code i was awaited. Delays, unread keys and the exercise's
 * current line are checked after the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/DictionaryFixture.h"
#include "dictionary/Lookup.h"
#include "dictionary/PanelTexts.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

struct PanelTest : DictionaryFixture {
    // Line 1 "intro alpha text", line 2 "more beta words": marker 1 is alpha, marker 2 beta
    // (number 12); line 3 holds gap 1's tag.
    void usualPassage(int width, const std::string& passageName = "STORY.TXT") {
        usePassage(width, {"intro {alpha1} text", "more {beta12} words", "gap [1] here", "^^^"},
                   passageName);
        showPane(3, 3, 1);
    }
    // The texts depend on the current screen width, so a passage must be set up before this is
    // called.
    const PanelTexts& texts() const { return panelTexts(screen().width()); }

    // A text written right-aligned so that its last character stands on screen column right.
    static void expectText(const Snapshot& shot, int row, int right, std::string_view text,
                           Attr attr) {
        const int left = right - static_cast<int>(text.size()) + 1;
        EXPECT_EQ(cp862ToUtf8(shot.text(row, left, right)), cp862ToUtf8(text)) << "row " << row;
        for (int c = left; c <= right; ++c) {
            EXPECT_EQ(shot.attrAt(c, row), attr) << "row " << row << " column " << c;
        }
    }
    // Screen column of the rightmost cell of a centred text in a window from column left to
    // column right.
    static int centredRight(int left, int right, std::size_t length) {
        // The halving rounds down, so an odd remainder leaves the spare cell on the right. For 43
        // characters between columns 2 and 79, col is (77 - 43) / 2 = 17 and the text ends on 79 -
        // 17 - 2 = 60, starting on 18.
        const int col = (right - left - static_cast<int>(length)) / 2;
        return right - col - 2;
    }
    // The panel's frame and the background around it are whole.
    static void expectPanelIntact(const Snapshot& shot) {
        // A failed ASSERT leaves only this helper; the calling test goes on. The four corners are
        // not compared here.
        const int w = shot.width;
        for (int c = 1; c <= w; ++c) {
            for (int r : {17, 24, 25}) {
                ASSERT_EQ(shot.attrAt(c, r), 0x30) << c << "," << r;
            }
        }
        for (int r = 19; r <= 22; ++r) {
            ASSERT_EQ(shot.charAt(2, r), 186) << r;
            ASSERT_EQ(shot.charAt(w - 1, r), 186) << r;
            ASSERT_EQ(shot.attrAt(1, r), 0x30) << r;
            ASSERT_EQ(shot.attrAt(w, r), 0x30) << r;
        }
        for (int c = 3; c <= w - 2; ++c) {
            ASSERT_EQ(shot.charAt(c, 18), 205) << c;
            ASSERT_EQ(shot.charAt(c, 23), 205) << c;
        }
    }
    Attr paneAttr(const Snapshot& shot, int paneRow, int k) const {
        return shot.attrAt(paneCol(k), paneScreenRow(paneRow));
    }
};

TEST_F(PanelTest, MissingFileShowsItsMessageForASecond) {
    usualPassage(80);
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);
    EXPECT_EQ(platform.delays, std::vector<int>{1000});
    EXPECT_TRUE(platform.keysRead.empty());
    // No key is read on this path, so there are no shots; the screen is taken after the return,
    // with the message still on it.
    const Snapshot shot = snapshotOf(screen());
    expectText(shot, 19, 75, texts().fileMissing, 0x8F);
    // The message ends on column 75 in its own colour, so this check also limits it to 20
    // characters, columns 56 to 75.
    EXPECT_EQ(shot.attrAt(55, 19), 0x3F);
    expectPanelIntact(shot);
    EXPECT_EQ(shot.charAt(2, 18), 201);
    EXPECT_EQ(shot.charAt(79, 23), 188);
    EXPECT_EQ(program.exercise.currentLine, 3);
}

TEST_F(PanelTest, NoWordToShowAtThisStage) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int currentLine, paneRow;
    };
    const Case cases[] = {
        {"no markers", {"plain", "gap [1] x", "^^^"}, 2, 2},
        {"markers only above the pane", {"{a1}", "x", "y", "gap [1]", "^^^"}, 4, 2},
        {"the only word left of the tag", {"x", "{far5} gap [1] near", "^^^"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.shots.clear();
        usePassage(80, c.lines);
        showPane(c.currentLine, c.paneRow, 1);
        // The entries for a1 and far5 both exist, so the refusal comes from the position of the
        // words and not from a missing file or entry.
        writeDictionary("{1} a\r\n{5} b\r\n");
        platform.type({'k'});
        runDictionary(program.console(), program.chosen, program.exercise, program.panes);
        EXPECT_EQ(platform.keysRead.back(), 'k');
        EXPECT_TRUE(platform.keys.empty());
        // The loop clears the shots but not the delays, so this covers the earlier cases too: the
        // message waits for a key, not for time.
        EXPECT_TRUE(platform.delays.empty());
        ASSERT_EQ(platform.shots.size(), 1U);
        const Snapshot& shot = platform.shots[0];
        expectText(shot, 19, centredRight(1, 80, 19), texts().noDictionary, 0xB4);
        expectText(shot, 21, centredRight(1, 80, 31), texts().anyKey, 0x3F);
        EXPECT_EQ(program.exercise.currentLine, c.currentLine);
    }
}

TEST_F(PanelTest, EnterShowsTheEntryAndEscAtItsKeyGoesBackToPicking) {
    usualPassage(80);
    writeDictionary("{1} one\r\n{12} twelve\r\n{12} again\r\n");
    // The arrow is two codes, so shot 1 only waits for its second half. Shot 0 is the first pick,
    // 2 the moved pick, 3 the entry and 4 the pick again; the first Esc just closes the entry, the
    // second ends the dialog.
    platform.type({0, scan::kDown, kEnter, kEsc, kEsc});
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);

    // One delay for each wait in the picking loop (shots 0, 2 and 4); showing the entry adds none.
    EXPECT_EQ(platform.delays, (std::vector<int>{600, 600, 600}));
    ASSERT_EQ(platform.shots.size(), 5U);
    const Snapshot& picking = platform.shots[0];
    expectText(picking, 19, 75, std::string(72, ' '), 0x34);
    expectText(picking, 20, centredRight(2, 79, 43), texts().arrowsHint, 0x34);
    expectText(picking, 21, centredRight(2, 79, 21), texts().escHint, 0x34);
    EXPECT_EQ(paneAttr(picking, 1, 6), 0x8F) << "alpha, the first word, is picked";
    expectPanelIntact(picking);

    const Snapshot& moved = platform.shots[2];
    EXPECT_EQ(paneAttr(moved, 1, 6), 0x1F);
    EXPECT_EQ(paneAttr(moved, 2, 7), 0x8F) << "beta";

    const Snapshot& entry = platform.shots[3];
    // The tag is dropped but the blank after it stays, so 7 characters fill columns 69 to 75.
    // Column 68 still has the colour of the cleared row. The second {12} line is never reached.
    expectText(entry, 19, 75, " twelve", 0x4F);
    EXPECT_EQ(entry.attrAt(68, 19), 0x34);
    // The 46 blanks run from column 17 to 62 and so cover the hint on 18 to 60.
    expectText(entry, 20, centredRight(2, 79, 46), std::string(46, ' '), 0x3F);
    expectText(entry, 21, centredRight(2, 79, 31), texts().anyKey, 0x3F);
    expectPanelIntact(entry);

    const Snapshot& again = platform.shots[4];
    expectText(again, 19, 75, std::string(72, ' '), 0x34);
    expectText(again, 20, centredRight(2, 79, 43), texts().arrowsHint, 0x34);

    EXPECT_EQ(program.exercise.currentLine, 3);
}

TEST_F(PanelTest, WordMissingFromTheDictionary) {
    usualPassage(80);
    // Alpha has number 1, and neither {12} nor {01} contains the tag {1}.
    writeDictionary("{12} beta only\r\n{01} not one");
    platform.type({kEnter, 'k', kEsc});
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);
    ASSERT_EQ(platform.shots.size(), 3U);
    expectText(platform.shots[1], 19, 75, texts().notFound, 0x4F);
}

TEST_F(PanelTest, LowerCaseDictionaryFileIsFound) {
    usualPassage(80, "story.txt");
    writeDictionary("{1} found", "story.mil");
    platform.type({kEnter, 'k', kEsc});
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);
    ASSERT_EQ(platform.shots.size(), 3U);
    expectText(platform.shots[1], 19, 75, " found", 0x4F);
}

TEST_F(PanelTest, ArrowKeysMoveThePickOtherKeysDoNot) {
    usualPassage(80);
    writeDictionary("{1} one\r\n");
    platform.type(
        {0, scan::kDown, 0, scan::kUp, 0, scan::kLeft, 0, scan::kRight, 0, scan::kF1, 'x', kEsc});
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);
    // The screen as each pass of the picking loop waits for its key.
    const std::size_t loopShots[] = {0, 2, 4, 6, 8, 10, 11};
    // Down and Left move on to beta, Up and Right back to alpha; F1 and x leave the pick where it
    // was.
    const bool betaPicked[] = {false, true, false, true, false, false, false};
    ASSERT_EQ(platform.shots.size(), 12U);
    for (std::size_t i = 0; i < std::size(loopShots); ++i) {
        SCOPED_TRACE(i);
        const Snapshot& shot = platform.shots[loopShots[i]];
        EXPECT_EQ(paneAttr(shot, 1, 6), betaPicked[i] ? 0x1F : 0x8F);
        EXPECT_EQ(paneAttr(shot, 2, 7), betaPicked[i] ? 0x8F : 0x1F);
    }
    // Passes that follow an ignored key wait as well, so the count equals the seven loop shots.
    EXPECT_EQ(platform.delays.size(), 7U);
}

TEST_F(PanelTest, ReviewPicksFromTheWholeText) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 29; ++n) {
        lines.push_back(n == 20 ? "p {late20} q" : "line" + std::to_string(n));
    }
    lines.push_back("^^^");
    for (bool review : {true, false}) {
        SCOPED_TRACE(review);
        platform.shots.clear();
        usePassage(80, lines);
        showPane(13, 13, 2);
        program.exercise.passageFinished = review;
        program.exercise.reviewLine = 30;
        writeDictionary("{20} late\r\n");
        std::vector<int> linesAtKeys;
        // The current line has to be caught while the dialog runs: in review it is 30 only during
        // the call and is back at 13 afterwards.
        platform.beforeKey = [&] { linesAtKeys.push_back(program.exercise.currentLine); };
        platform.type({kEsc});
        runDictionary(program.console(), program.chosen, program.exercise, program.panes);
        ASSERT_EQ(platform.shots.size(), 1U);
        if (review) {
            EXPECT_EQ(linesAtKeys, std::vector<int>{30});
            // The pane followed the pick down to one line past it: "late" on pane row 12.
            EXPECT_EQ(paneAttr(platform.shots[0], 12, 3), 0x8F);
        } else {
            EXPECT_EQ(linesAtKeys, std::vector<int>{13});
            expectText(platform.shots[0], 19, centredRight(1, 80, 19), texts().noDictionary, 0xB4);
        }
        EXPECT_EQ(program.exercise.currentLine, 13);
        // The callback holds a reference to linesAtKeys, which ends with this pass, while the
        // platform lives on.
        platform.beforeKey = nullptr;
    }
}

TEST_F(PanelTest, EverythingStaysInsideThePanelOnBothWidths) {
    for (int width : {80, 40}) {
        SCOPED_TRACE(width);
        platform.shots.clear();
        usualPassage(width);
        writeDictionary("{1} " + std::string(100, 'L') + "\r\n");
        // Taken before the dialog opens. Only rows 1, 2 and 16 are compared with it, since picking
        // recolours the pane on rows 3 to 15 and the panel takes the rows from 17 down.
        const Snapshot before = snapshotOf(screen());
        platform.type({kEnter, 'k', kEsc});
        runDictionary(program.console(), program.chosen, program.exercise, program.panes);
        ASSERT_EQ(platform.shots.size(), 3U);
        const int w = width;
        for (const Snapshot& shot : platform.shots) {
            expectPanelIntact(shot);
            for (int c = 1; c <= w; ++c) {
                for (int r : {1, 2, 16}) {
                    ASSERT_EQ(shot.charAt(c, r), before.charAt(c, r)) << c << "," << r;
                    ASSERT_EQ(shot.attrAt(c, r), before.attrAt(c, r)) << c << "," << r;
                }
            }
        }
        const PanelTexts& t = texts();
        const Snapshot& picking = platform.shots[0];
        expectText(picking, 19, w - 5, t.clearLookup, 0x34);
        // The clearing text must be exactly w - 8 long: 72 blanks in 80 columns, 32 in 40.
        EXPECT_EQ(w - 5 - static_cast<int>(t.clearLookup.size()) + 1, 4);
        expectText(picking, 20, centredRight(2, w - 1, t.arrowsHint.size()), t.arrowsHint, 0x34);
        expectText(picking, 21, centredRight(2, w - 1, t.escHint.size()), t.escHint, 0x34);

        // The long line is cut at column 4, where the clearing blanks begin.
        const Snapshot& entry = platform.shots[1];
        // Of the blank and 100 L's, the right end is kept, as that is where reading starts; the
        // leading blank is cut off with the surplus.
        expectText(entry, 19, w - 5, std::string(static_cast<std::size_t>(w - 8), 'L'), 0x4F);
        EXPECT_EQ(entry.charAt(3, 19), ' ');
        EXPECT_EQ(entry.attrAt(3, 19), 0x3F);
        const int hintRight = centredRight(2, w - 1, t.arrowsHint.size());
        const int hintLeft = hintRight - static_cast<int>(t.arrowsHint.size()) + 1;
        for (int c = hintLeft; c <= hintRight; ++c) {
            EXPECT_EQ(entry.attrAt(c, 20), 0x3F) << "the hint is covered at column " << c;
        }
        expectText(entry, 21, centredRight(2, w - 1, 31), t.anyKey, 0x3F);
    }
}

// Once cut to "↑↓ ו-Enter לבחירת מלה." without its verb: the narrow hint says the whole of it.
TEST(PanelTexts, NarrowArrowsHintKeepsItsSenseAndFits) {
    const std::string hint(panelTexts(40).arrowsHint);
    for (std::string_view piece :
         {"שמתשה"_cp, "↑↓"_cp, std::string_view("Enter"), "הלמ תריחבל"_cp}) {
        EXPECT_NE(hint.find(piece), std::string::npos);
    }
    EXPECT_LE(hint.size(), 34u) << "inside the 36 cells of the panel";
    // Two more blanks than the hint, centred the same way, reach one cell past each of its ends,
    // so no part of it shows beside them.
    EXPECT_GE(panelTexts(40).clearHint.size(), hint.size() + 2);
}

TEST_F(PanelTest, NarrowMissingFileMessageFitsThePanel) {
    usualPassage(40);
    runDictionary(program.console(), program.chosen, program.exercise, program.panes);
    const Snapshot shot = snapshotOf(screen());
    expectText(shot, 19, 35, texts().fileMissing, 0x8F);
    expectPanelIntact(shot);
}

}  // namespace
}  // namespace zorvin::test
