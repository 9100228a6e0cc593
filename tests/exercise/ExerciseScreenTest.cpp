/*
 * Checks the exercise screen as it is first drawn: frames, pane corners, footers, title row and
 * key hints, at 80 and at 40 columns. Laid puts a one-line passage into a Program on a fake
 * platform and draws it once; the tests then read characters and attributes back from
 * program.screen. The length of the title sets the width, so a test picks its width by the title
 * it passes. titleRowText and keyHintText are also called directly where only the text matters.
 */
#include <gtest/gtest.h>

#include "exercise/ExerciseLayout.h"
#include "exercise/ExerciseScreen.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/PassageFixture.h"
#include "model/Program.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {
namespace {

// Draws the whole screen during construction, so a test only has to inspect the result. fake must
// stay declared before program, because members are initialised in that order and program is built
// from fake.
struct Laid {
    explicit Laid(const std::string& title, bool tabForF10 = false) : program(fake) {
        // Set ahead of the only drawing; a later change would not reach the hint row already on
        // the screen.
        fake.f10Kept = tabForF10;
        PassageBuilder().title(title).line("x").into(program);
        program.panes = drawExerciseScreen(program.console(), program.chosen);
    }
    FakePlatform fake;
    Program program;
};

TEST(ExerciseScreen, PanesSpanTheWidthInBothModes) {
    for (int width : {80, 40}) {
        Laid l(width == 80 ? wideTitle() : narrowTitle());
        const Screen& s = l.program.screen;
        ASSERT_EQ(s.width(), width);
        EXPECT_EQ(l.fake.modes.back(), width);
        EXPECT_FALSE(s.cursor().visible);
        // Frames: text pane rows 2-16, question pane rows 17-24, both from column 1 to width.
        EXPECT_EQ(s.charAt(1, 2), 201);
        EXPECT_EQ(s.charAt(width, 2), 187);
        EXPECT_EQ(s.charAt(1, 16), 200);
        EXPECT_EQ(s.charAt(width, 16), 188);
        EXPECT_EQ(s.charAt(1, 17), 201);
        EXPECT_EQ(s.charAt(width, 24), 188);
        EXPECT_EQ(s.attrAt(1, 2), 0x1F);
        EXPECT_EQ(s.attrAt(1, 17), 0x1F);
        const PaneCorners& p = l.program.panes;
        // The corners lie one cell inside the frames: a frame over rows 2-16 and columns 1 to
        // width leaves rows 3-15 and columns 2 to width - 1.
        EXPECT_EQ(p.textPaneTL, cornerXY(2, 3));
        EXPECT_EQ(p.textPaneBR, cornerXY(width - 1, 15));
        EXPECT_EQ(p.questionPaneTL, cornerXY(2, 18));
        EXPECT_EQ(p.questionPaneBR, cornerXY(width - 1, 23));
        // The footers are centred in the bottom borders.
        EXPECT_NE(rowText(s, 16).find(std::string(texts::textPaneFooter())), std::string::npos);
        EXPECT_NE(rowText(s, 24).find(std::string(texts::questionPaneFooter())), std::string::npos);
        // Rows 1 and 25 outside their texts are black on blue.
        EXPECT_EQ(s.attrAt(width, 1), 0x10);
        EXPECT_EQ(s.attrAt(width, 25), 0x10);
    }
}

TEST(ExerciseScreen, TitleRowIsTrimmedAndLabelled) {
    // Trimmed, the title has exactly 40 characters, which would give 40 columns; the builder
    // measures it with its five blanks.
    const std::string title = "   " + std::string(40, 'T') + "  ";  // 45 as read: 80 columns
    Laid l(title);
    const std::string want = std::string(40, 'T') + std::string(texts::titleLabel());
    // 49 characters centred: right-counted column (79 - 49) / 2 = 15, so columns 15-63.
    EXPECT_EQ(rowText(l.program.screen, 1, 15, 63), want);
    EXPECT_EQ(l.program.screen.attrAt(15, 1), 0x74);
    EXPECT_EQ(l.program.screen.charAt(14, 1), ' ');
    EXPECT_EQ(l.program.screen.attrAt(14, 1), 0x10);
    EXPECT_EQ(l.program.screen.attrAt(64, 1), 0x10);
}

TEST(ExerciseScreen, KeyHintRowInBothWidths) {
    Laid wide(wideTitle());
    const std::string hints(texts::keyHints());
    // 47 characters centred on 80 columns: columns 16-62.
    EXPECT_EQ(rowText(wide.program.screen, 25, 16, 62), hints);
    EXPECT_EQ(wide.program.screen.attrAt(16, 25), 0x74);

    Laid narrow(narrowTitle());
    const std::string shortHints = keyHintText(40);
    EXPECT_EQ(shortHints.size(), 39U);
    EXPECT_EQ(rowText(narrow.program.screen, 25, 1, 39), shortHints);
    EXPECT_EQ(narrow.program.screen.charAt(40, 25), ' ');
    // The same three keys and words, with two blanks between the keys' texts.
    std::string squeezed = hints;
    // Each pass takes one blank out of a run of three or more, so longer runs end at two. Here 47
    // characters must shrink to 39, a loss of eight blanks.
    for (auto pos = squeezed.find("   "); pos != std::string::npos; pos = squeezed.find("   ")) {
        squeezed.erase(pos, 1);
    }
    EXPECT_EQ(shortHints, squeezed);
}

// On a terminal that opens its own menu on F10 the row names Tab, in the same places.
TEST(ExerciseScreen, KeyHintRowNamesTabWhereTheTerminalTakesF10) {
    for (int width : {80, 40}) {
        Laid usual(width == 80 ? wideTitle() : narrowTitle());
        Laid tab(width == 80 ? wideTitle() : narrowTitle(), true);
        const std::string row = rowText(tab.program.screen, 25);
        EXPECT_EQ(row.find("F10"), std::string::npos) << width;
        EXPECT_NE(row.find("Tab - " + std::string("ןולימ"_cp)), std::string::npos) << width;
        EXPECT_NE(row.find("F1 - "), std::string::npos) << width;
        EXPECT_NE(row.find("Esc - "), std::string::npos) << width;
        // Both key names have three characters, so nothing behind them moves. If the usual row
        // lacked "F10", replace would throw on the npos position.
        std::string want = rowText(usual.program.screen, 25);
        want.replace(want.find("F10"), 3, "Tab");
        EXPECT_EQ(row, want) << width;
        for (int col = 1; col <= width; ++col) {
            EXPECT_EQ(tab.program.screen.attrAt(col, 25), usual.program.screen.attrAt(col, 25));
        }
    }
}

TEST(ExerciseScreen, LongTitlesKeepTheirLabelWhole) {
    for (int width : {80, 40}) {
        // The title alone fills the row, so the label fits only if the title is cut. The label has
        // 9 characters, which leaves 69 of 78 cells for the title, or 29 of 38.
        const std::string title(width == 80 ? 80 : 40, 'T');
        const std::string text = titleRowText(title, width);
        EXPECT_EQ(static_cast<int>(text.size()), width - 2);
        EXPECT_EQ(text.substr(text.size() - texts::titleLabel().size()),
                  std::string(texts::titleLabel()));
    }
    EXPECT_EQ(titleRowText("", 80), std::string(texts::titleLabel()));
}

}  // namespace
}  // namespace zorvin::test
