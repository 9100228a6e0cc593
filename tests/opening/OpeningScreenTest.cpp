/*
 * Paints the opening screen from small texts written to a temporary directory and reads the result
 * back from the 40-column screen. Six nested frames surround an upper window, columns 8 to 33 of
 * rows 8 to 18; a line containing ^^ sends the rest of the text to a lower window, columns 4 to 36
 * of rows 23 to 25, lying across the frame borders. Markup characters change the colour and take
 * up no cell. No test queues a key, as the painting does not wait for one.
 */
#include "opening/OpeningScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Program.h"
#include "opening/TempDir.h"
#include "platform/Errors.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {
namespace {

// Sets 40 columns before any test paints, since the expected frame positions are those of a
// 40-column screen.
struct OpeningFixture : ::testing::Test {
    FakePlatform platform;
    Program program{platform};
    TempDir dir;

    OpeningFixture() { program.screen.setTextMode(40); }

    void show(const std::string& text) {
        program.support.openingText = dir.write("kelvra.2", text);
        showOpeningScreen(program.screen, program.support);
    }
    const Screen& screen() const { return program.screen; }
    // Foreground colours of cells from..to on a screen row, as hex digits.
    std::string colours(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) {
            // The low four bits of an attribute are the foreground and pick one digit: 0x0C gives
            // 'C'. The background is left out.
            out.push_back("0123456789ABCDEF"[screen().attrAt(c, row) & 0x0F]);
        }
        return out;
    }
};

TEST_F(OpeningFixture, SixFramesInBrightColours) {
    show("");
    const Screen& s = screen();
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Colours run from 0x0A for the outermost frame to 0x0F for the sixth, whose corners are
        // (6,6) and (35,20). Inside it one blank cell remains on each side of the upper window.
        const auto attr = static_cast<Attr>(0x09 + i);
        const int right = 41 - i;
        const int bottom = 26 - i;
        EXPECT_EQ(s.charAt(i, i), 201);
        EXPECT_EQ(s.charAt(right, i), 187);
        EXPECT_EQ(s.charAt(i, bottom), 200);
        EXPECT_EQ(s.charAt(right, bottom), 188);
        EXPECT_EQ(s.charAt(20, i), 205);
        EXPECT_EQ(s.charAt(20, bottom), 205);
        EXPECT_EQ(s.charAt(i, 13), 186);
        EXPECT_EQ(s.charAt(right, 13), 186);
        for (int row : {i, bottom}) {
            for (int col = i; col <= right; ++col) {
                ASSERT_EQ(s.attrAt(col, row), attr) << col << "," << row;
            }
        }
    }
    EXPECT_EQ(rowText(s, 13, 7, 34), std::string(28, ' '));
    EXPECT_EQ(s.attrAt(7, 7), 0x0F);
    // Without a lower section the upper window stays the current one.
    EXPECT_EQ(s.windowLeft(), 8);
    EXPECT_EQ(s.windowTop(), 8);
    EXPECT_EQ(s.windowRight(), 33);
    EXPECT_EQ(s.windowBottom(), 18);
}

// The line is written as in the file, shown is what remains without its marks, and colours has one
// hex digit for each shown character, so the last two must be equally long.
struct MarkupCase {
    const char* name;
    std::string line;
    std::string shown;
    std::string colours;
};

TEST_F(OpeningFixture, MarkupTogglesAndReplacesTheColour) {
    // The upper text starts in colour 5. A mark switches to its colour, the same mark again goes
    // back to 5, and a different mark replaces the colour: in "~ab@cd" the ~ gives 4 to "ab" and
    // the @ gives 1 to "cd". The mark $ stands for 5 itself.
    const std::vector<MarkupCase> upper = {
        {"white in the middle", "ab*cd*ef", "abcdef", "55FF55"},
        {"a second colour replaces the first", "~ab@cd", "abcd", "4411"},
        {"the base colour's own mark changes nothing", "$ab", "ab", "55"},
        {"the base colour's mark after another colour", "~a$b", "ab", "45"},
        {"every markup character", "~a~@b@#c#$d$^e^&f&*g*|h|i", "abcdefghi", "41C5D0F75"},
    };
    for (const auto& c : upper) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        Program prog{p};
        prog.screen.setTextMode(40);
        // The extra first line takes row 8, so the case is read back from row 9.
        prog.support.openingText = dir.write("kelvra.2", "first\r\n" + c.line + "\r\n");
        showOpeningScreen(prog.screen, prog.support);
        const int last = 8 + static_cast<int>(c.shown.size()) - 1;
        EXPECT_EQ(rowText(prog.screen, 9, 8, last), c.shown);
        std::string got;
        for (int col = 8; col <= last; ++col) {
            got.push_back("0123456789ABCDEF"[prog.screen.attrAt(col, 9) & 0x0F]);
        }
        EXPECT_EQ(got, c.colours);
        // A blank after the last character shows that no mark was given a cell.
        EXPECT_EQ(prog.screen.charAt(last + 1, 9), ' ');
    }
}

TEST_F(OpeningFixture, LowerSectionStartsBlackOverTheFrameBorders) {
    show("upper\r\nnot ^ shown\r\nx^^x\r\n&ab*cd*\r\n#ef\r\n");
    const Screen& s = screen();
    EXPECT_EQ(rowText(s, 8, 8, 12), "upper");
    // A single ^ is a colour mark and vanishes, leaving the blanks on both sides of it next to
    // each other.
    EXPECT_EQ(rowText(s, 9, 8, 17), "not  shown");
    // The line with ^^ is dropped whole, its two x included, so the third row of the window stays
    // blank.
    EXPECT_EQ(rowText(s, 10, 8, 33), std::string(26, ' '));
    EXPECT_EQ(rowText(s, 23, 4, 7), "abcd");
    // The base colour is 0 here, so & changes nothing for "ab"; the first * switches to F for
    // "cd".
    EXPECT_EQ(colours(23, 4, 7), "00FF");
    EXPECT_EQ(rowText(s, 24, 4, 5), "ef");
    EXPECT_EQ(colours(24, 4, 5), "CC");
    // Where the lower text does not write, the borders of frames 3 and 2 stay.
    EXPECT_EQ(s.charAt(8, 23), 205);
    EXPECT_EQ(s.attrAt(8, 23), 0x0C);
    EXPECT_EQ(s.charAt(3, 23), 200);
    EXPECT_EQ(s.charAt(10, 25), 205);
    EXPECT_EQ(s.windowTop(), 23);
    EXPECT_EQ(s.windowLeft(), 4);
    EXPECT_EQ(s.windowRight(), 36);
    EXPECT_EQ(s.windowBottom(), 25);
}

TEST_F(OpeningFixture, FileOpeningWithTheMarkFillsOnlyTheLowerWindow) {
    show("^^\r\n*lower*\r\n");
    // With ^^ on the first line there is no upper text, and all 11 rows of that window must stay
    // blank.
    for (int row = 8; row <= 18; ++row) {
        EXPECT_EQ(rowText(screen(), row, 8, 33), std::string(26, ' ')) << row;
    }
    EXPECT_EQ(rowText(screen(), 23, 4, 8), "lower");
}

TEST_F(OpeningFixture, FullLastRowScrollsTheUpperWindow) {
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text += "line" + std::to_string(i) + "\r\n";
    }
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 shown characters
    text += full + "\r\n";
    show(text);
    const Screen& s = screen();
    // The ten short lines fill rows 8 to 17 and the full one row 18. Its 26th character reaches
    // the last cell of the window and scrolls it once, which pushes "line1" out; the line end that
    // follows adds no second scroll.
    EXPECT_EQ(rowText(s, 8, 8, 12), "line2");
    EXPECT_EQ(rowText(s, 16, 8, 13), "line10");
    EXPECT_EQ(rowText(s, 17, 8, 33), full);
    EXPECT_EQ(rowText(s, 18, 8, 33), std::string(26, ' '));
    // The frames around the window are untouched by the scroll.
    EXPECT_EQ(s.charAt(7, 18), ' ');
    EXPECT_EQ(s.charAt(6, 20), 200);
}

TEST_F(OpeningFixture, LinesTooLongOrTooManyAreCutToTheirWindow) {
    std::string text = std::string(40, 'a') + "\r\nsecond\r\n";
    for (int i = 3; i <= 14; ++i) {
        text += "extra" + std::to_string(i) + "\r\n";
    }
    text += "^^\r\n*" + std::string(40, 'b') + "*\r\n*two*\r\n*three*\r\n*four*\r\n";
    show(text);
    const Screen& s = screen();
    EXPECT_EQ(rowText(s, 8, 7, 34), " " + std::string(26, 'a') + " ");
    // The cut line fills row 8 to its last column, yet the next text comes on row 9 with no empty
    // row between.
    EXPECT_EQ(rowText(s, 9, 8, 14), "second ");
    // Row 18 takes the eleventh of the 14 lines; the last three are dropped and do not scroll the
    // window.
    EXPECT_EQ(rowText(s, 18, 8, 14), "extra11");
    // Nothing of the upper text lands outside its window.
    EXPECT_EQ(s.charAt(6, 19), 186);
    EXPECT_EQ(rowText(s, 19, 7, 34), std::string(28, ' '));
    // The 33 cells of the lower window lie between the corner of frame 3 in column 3 and its
    // border in column 37, and both must survive the cut line.
    EXPECT_EQ(rowText(s, 23, 3, 37), "\xC8" + std::string(33, 'b') + "\xCD");
    EXPECT_EQ(rowText(s, 24, 4, 6), "two");
    EXPECT_EQ(rowText(s, 25, 4, 8), "three");
    EXPECT_EQ(s.charAt(1, 25), 200);
    EXPECT_EQ(s.charAt(40, 25), 188);
}

TEST_F(OpeningFixture, ControlCodesInTheFileAreShownNotObeyed) {
    // The literals are split because a hex escape takes in every hex digit after it: "\x07b" would
    // be one character, not two.
    show(std::string("a\x07") + "b\x08" + "c\r\n");
    EXPECT_EQ(rowText(screen(), 8, 8, 12),
              "a\x07"
              "b\x08"
              "c");
    EXPECT_EQ(platform.bells, 0);
}

// The opening text is required, unlike the splash list and the help page, whose absence the
// program passes over.
TEST_F(OpeningFixture, MissingOpeningTextIsFatalAndNamesTheFile) {
    program.support.openingText = dir.file("kelvra.2");
    try {
        showOpeningScreen(program.screen, program.support);
        // Reached only when nothing was thrown; without it the test would pass silently.
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.file("kelvra.2")), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace zorvin::test
