/*
 * Runs the help page against a fake platform that photographs the screen at each key read, because
 * the page is gone again once the call returns. Tests queue keys, call showHelp, then compare the
 * photographs with the expected picture and the screen with a copy taken before the call. The
 * picture built by the first successful showing stays in program.helpImage and serves later ones,
 * so tests that need a newly drawn picture use a new Program.
 */
#include "opening/Help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Program.h"
#include "opening/TempDir.h"
#include "screen/SaveRestore.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {
namespace {

// The visible cells of a screen: its width, then character and attribute of every cell.
std::vector<int> cellsOf(const Screen& s) {
    // The leading width moves the cells up by one: characters stand at odd indexes and attributes
    // at even ones, which shownChar and shownAttr rely on.
    std::vector<int> out{s.width()};
    for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= s.width(); ++c) {
            out.push_back(s.charAt(c, r));
            out.push_back(s.attrAt(c, r));
        }
    }
    return out;
}

// Copies the whole buffer through byteAt, whose length does not depend on the current mode, where
// cellsOf takes just the visible cells.
std::vector<std::uint8_t> bufferOf(const Screen& s) {
    std::vector<std::uint8_t> out;
    for (long i = 0; i < Screen::bufferSize(); ++i) {
        out.push_back(s.byteAt(i));
    }
    return out;
}

// Records the screen as it stands whenever a key is read: what the pupil sees while the help
// waits.
class ShowingPlatform : public FakePlatform {
  public:
    // The picture is taken before the base class hands over the key, while the help is still up.
    // With no screen attached the key is read all the same.
    int readKey() override {
        if (screen_ != nullptr) {
            shown.push_back(cellsOf(*screen_));
        }
        return FakePlatform::readKey();
    }
    std::vector<std::vector<int>> shown;
};

// The platform is declared before the program, which takes a reference to it when constructed. The
// constructor then leaves a patterned 80-column screen for the tests to find again.
struct HelpTest : ::testing::Test {
    ShowingPlatform platform;
    Program program{platform};
    TempDir dir;

    HelpTest() { useMode(80); }

    void useMode(int width) {
        Screen& s = program.screen;
        s.setTextMode(width);
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= width; ++c) {
                // Neighbouring cells differ in both character and attribute, so a picture put back
                // one row or column off is noticed. Cell (1,1) gets 'a' + 4 = 'e' and 0x40 + 2 =
                // 0x42.
                s.setCell(c, r, static_cast<std::uint8_t>('a' + (c + 3 * r) % 26),
                          static_cast<Attr>(0x40 + (c + r) % 7));
            }
        }
        // Window, cursor and colour get values unlike those of a full, freshly set screen, so that
        // a showing which fails to restore them shows up.
        s.setWindow(3, 4, 30, 20);
        s.gotoXY(5, 6);
        s.currentAttr = 0x5A;
    }
    // Writes under the same name each time, so a second call replaces the text the program would
    // read.
    void helpFile(const std::string& text) {
        program.support.helpText = dir.write("kelvra.hlp", text);
    }
    const Screen& screen() const { return program.screen; }
    // A cell of the picture shown at the n-th key read.
    int shownChar(std::size_t n, int col, int row) const {
        // Holds for 80-column pictures only. Column 36 of row 8 is cell 7 * 80 + 35 = 595, so its
        // character is at 1 + 1190 = 1191 and its attribute at 1192.
        return platform.shown[n][static_cast<std::size_t>(1 + ((row - 1) * 80 + col - 1) * 2)];
    }
    int shownAttr(std::size_t n, int col, int row) const {
        return platform.shown[n][static_cast<std::size_t>(2 + ((row - 1) * 80 + col - 1) * 2)];
    }
    std::string shownText(std::size_t n, int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) {
            out.push_back(static_cast<char>(shownChar(n, c, row)));
        }
        return out;
    }
};

// The picture a fresh run shows for this help text.
std::vector<int> pictureOf(const std::string& text) {
    // A new Program has no stored help picture and a generator in its initial state, so pictures
    // made here have the same frame colours and can be compared cell by cell. With no key read,
    // at(0) throws instead of returning an empty picture.
    ShowingPlatform platform;
    Program program{platform};
    TempDir dir;
    program.screen.setTextMode(80);
    program.support.helpText = dir.write("kelvra.hlp", text);
    platform.type({' '});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    return platform.shown.at(0);
}

TEST_F(HelpTest, SevenFramesAroundCentredLines) {
    helpFile("     abc \r\n" + std::string(64, 'x') + "\r\n\r\nfourth\r\n");
    platform.type({' '});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    ASSERT_EQ(platform.shown.size(), 1U);

    Random colours;  // the generator's fixed initial state
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        // Frame k lies k - 1 cells in from each edge: frame 1 spans 1 to 80 by 1 to 25, frame 7
        // spans 7 to 74 by 7 to 19. That leaves columns 8 to 73 of rows 8 to 18 for the text.
        const int right = k < 7 ? 81 - k : 74;
        const int bottom = k < 7 ? 26 - k : 19;
        // One colour is drawn for each of the six outer frames, from the outside in, and this loop
        // must draw in the same order as showHelp. A draw of 0 gives 0x1F and one of 5 gives 0x6F;
        // the seventh frame draws nothing.
        const int attr = k < 7 ? (1 + colours.below(6)) * 0x10 + 0x0F : 0x1E;
        EXPECT_EQ(shownChar(0, k, k), 201);
        EXPECT_EQ(shownChar(0, right, k), 187);
        EXPECT_EQ(shownChar(0, k, bottom), 200);
        EXPECT_EQ(shownChar(0, right, bottom), 188);
        EXPECT_EQ(shownChar(0, 40, k), 205);
        EXPECT_EQ(shownChar(0, k, 12), 186);
        for (int c = k; c <= right; ++c) {
            ASSERT_EQ(shownAttr(0, c, k), attr) << c;
            ASSERT_EQ(shownAttr(0, c, bottom), attr) << c;
        }
    }
    // Lines are centred over the 64 columns from 8, not over all 66 of the window: "abc" starts at
    // 8 + (64 - 3) / 2 = 38.
    EXPECT_EQ(shownText(0, 8, 36, 42), "  abc  ") << "trimmed, then centred";
    EXPECT_EQ(shownText(0, 9, 8, 71), std::string(64, 'x')) << "64 characters fill the row";
    EXPECT_EQ(shownText(0, 9, 72, 73), "  ");
    EXPECT_EQ(shownChar(0, 7, 9), 186);
    // An empty line in the file still uses up its row, which is why "fourth" appears on row 11.
    EXPECT_EQ(shownText(0, 10, 8, 73), std::string(66, ' '));
    EXPECT_EQ(shownText(0, 11, 36, 43), " fourth ");
    for (int r = 12; r <= 18; ++r) {
        EXPECT_EQ(shownText(0, r, 8, 73), std::string(66, ' ')) << r;
    }
    for (int r = 8; r <= 18; ++r) {
        for (int c = 8; c <= 73; ++c) {
            ASSERT_EQ(shownAttr(0, c, r), 0x1E) << c << "," << r;
        }
    }
}

TEST_F(HelpTest, KeyIsReadWholeAndTheScreenPutBackExactly) {
    helpFile("help\r\n");
    const auto before = bufferOf(screen());
    // A function key arrives as 0 followed by its scan code. Reading just the 0 would leave the
    // scan code to be taken for the next key.
    platform.type({0, scan::kF1, 'n'});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    EXPECT_EQ(platform.keysRead, (std::vector<int>{0, scan::kF1}));
    EXPECT_EQ(platform.keys.size(), 1U) << "the next key stays for its reader";
    EXPECT_EQ(bufferOf(screen()), before);
}

TEST_F(HelpTest, SecondShowingPutsUpTheSamePictureWithoutRereading) {
    helpFile("first text\r\n");
    platform.type({'a'});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    helpFile("other text\r\n");
    useMode(80);  // a different screen under the second showing
    const auto before = bufferOf(screen());
    platform.type({'b'});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    ASSERT_EQ(platform.shown.size(), 2U);
    // Equal pictures show that the stored one was used: a new drawing would have contained "other
    // text".
    EXPECT_EQ(platform.shown[0], platform.shown[1]);
    EXPECT_EQ(bufferOf(screen()), before);
}

TEST_F(HelpTest, MissingFileLeavesTheScreenAndIsTriedAgain) {
    program.support.helpText = dir.file("kelvra.hlp");
    const auto before = bufferOf(screen());
    showHelp(program.console(), program.random, program.support, program.helpImage);
    EXPECT_TRUE(platform.keysRead.empty());
    EXPECT_EQ(bufferOf(screen()), before);
    // A failed attempt must leave the picture unset, or the file written below would never be
    // looked for.
    EXPECT_FALSE(program.helpImage.has_value());

    helpFile("now here\r\n");
    platform.type({'k'});
    showHelp(program.console(), program.random, program.support, program.helpImage);
    ASSERT_EQ(platform.shown.size(), 1U);
    EXPECT_EQ(shownText(0, 8, 36, 43), "now here");
    EXPECT_TRUE(program.helpImage.has_value());
    EXPECT_EQ(bufferOf(screen()), before);
}

TEST_F(HelpTest, LongAndSurplusLinesAreCutToTheTextWindow) {
    // Lines of 90 distinct characters; only the first 80 are read, and of those the last 64,
    // where reading starts, fit the window.
    const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string alphabet;
    for (std::size_t i = 0; i < 120; ++i) {
        alphabet.push_back(symbols[i % symbols.size()]);
    }
    std::string text;
    for (int n = 0; n < 15; ++n) {
        // Each line starts one character later than the one before, so a row holding the wrong
        // line, or the right line shifted, does not match.
        text += alphabet.substr(static_cast<std::size_t>(n), 90) + "\r\n";
    }
    const auto picture = pictureOf(text);
    // The picture of an empty text is the reference for everything outside the window; a
    // difference there means text ran onto the frames.
    const auto empty = pictureOf("");
    platform.shown.push_back(picture);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const bool inWindow = r >= 8 && r <= 18 && c >= 8 && c <= 73;
            const auto i = static_cast<std::size_t>(1 + ((r - 1) * 80 + c - 1) * 2);
            if (!inWindow) {
                ASSERT_EQ(picture[i], empty[i]) << c << "," << r;
                ASSERT_EQ(picture[i + 1], empty[i + 1]) << c << "," << r;
            }
        }
    }
    for (int r = 8; r <= 18; ++r) {
        const auto n = static_cast<std::size_t>(r - 8);
        // Line n is read up to character n + 79 and loses its first 16. Row 8 thus runs from index
        // 16, 'G', to index 79, which is 'H' as the symbols repeat after 62. Row 18 holds line n =
        // 10, so the four surplus lines neither appear nor scroll the window.
        EXPECT_EQ(shownText(0, r, 8, 71), alphabet.substr(n + 16, 64)) << r;
        EXPECT_EQ(shownText(0, r, 72, 73), "  ") << r;
    }
}

TEST_F(HelpTest, NarrowScreenShowsTheWidePictureAndComesBackExactly) {
    const std::string text = "help on a narrow screen\r\n";
    const auto wide = pictureOf(text);
    helpFile(text);
    useMode(40);
    const auto before = cellsOf(screen());
    const std::uint16_t tl = screen().windowTopLeft;
    const std::uint16_t br = screen().windowBottomRight;
    const int waitsWithCursor = platform.waitsWithCursor;
    // Forgets the mode changes made by the fixture and by useMode, so that the list checked at the
    // end holds those of showHelp alone.
    platform.modes.clear();

    // The first round builds the picture and the second uses the stored one; both must switch to
    // 80 columns and back.
    for (char key : {'a', 'b'}) {
        SCOPED_TRACE(key);
        platform.shown.clear();
        platform.type({key});
        showHelp(program.console(), program.random, program.support, program.helpImage);
        ASSERT_EQ(platform.shown.size(), 1U);
        EXPECT_EQ(platform.shown[0], wide);
        EXPECT_EQ(cellsOf(screen()), before);
        EXPECT_EQ(screen().windowTopLeft, tl);
        EXPECT_EQ(screen().windowBottomRight, br);
        EXPECT_EQ(screen().whereX(), 5);
        EXPECT_EQ(screen().whereY(), 6);
        EXPECT_EQ(screen().currentAttr, 0x5A);
    }
    EXPECT_EQ(platform.modes, (std::vector<int>{80, 40, 80, 40}));
    EXPECT_EQ(platform.waitsWithCursor, waitsWithCursor) << "the cursor hidden at every key read";
    EXPECT_FALSE(screen().cursor().visible) << "and hidden again after the last mode change";
}

TEST_F(HelpTest, NarrowScreenWithoutHelpFileStaysAsItWas) {
    program.support.helpText = dir.file("kelvra.hlp");
    useMode(40);
    const auto before = cellsOf(screen());
    showHelp(program.console(), program.random, program.support, program.helpImage);
    EXPECT_TRUE(platform.keysRead.empty());
    EXPECT_EQ(cellsOf(screen()), before);
    // The help needs 80 columns, so a missing file must not leave the screen in the wider mode.
    EXPECT_EQ(screen().width(), 40);
    EXPECT_EQ(screen().currentAttr, 0x5A);
}

}  // namespace
}  // namespace zorvin::test
