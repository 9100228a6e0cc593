/*
 * Plays the splash against a fake platform that records notes, pauses and keys, then examines the
 * screen left behind. A pass moves the banner along rows 3 and 22 over a wall of blocks, on which
 * the list file colours runs of cells yellow. The keyboard is tested after whole passes only, so a
 * key queued beforehand ends the splash after one pass; without a key it would go on. The first
 * pass is timed by the 21 notes of the tune and later ones by silent pauses.
 */
#include "opening/Splash.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Program.h"
#include "opening/TempDir.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {
namespace {

using Cell = std::pair<int, int>;  // 1-based column, row

// Compares the whole attribute, so the banner's 0x4E, yellow on red, is not counted although its
// foreground is the same.
std::set<Cell> yellowCells(const Screen& s) {
    std::set<Cell> cells;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            if (s.attrAt(col, row) == 0x0E) {
                cells.insert({col, row});
            }
        }
    }
    return cells;
}

// Both ends are included: span(2, 15, 24) holds ten cells.
std::set<Cell> span(int row, int from, int to) {
    std::set<Cell> cells;
    for (int c = from; c <= to; ++c) {
        cells.insert({c, row});
    }
    return cells;
}

// The first set is taken by value, so it can be extended and returned without changing the
// caller's.
std::set<Cell> unite(std::set<Cell> a, const std::set<Cell>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct SplashFixture : ::testing::Test {
    FakePlatform platform;
    Program program{platform};
    TempDir dir;

    // The key is queued before the call, which makes the splash stop after its first pass.
    void runWithList(const std::string& list) {
        program.support.splashList = dir.write("kelvra.lst", list);
        platform.type({' '});
        showSplash(program.console(), program.support);
    }
};

// The yellow set is the complete expectation: a cell coloured in excess fails the case just as a
// missing one does.
struct ListCase {
    const char* name;
    std::string list;
    std::set<Cell> yellow;
};

TEST_F(SplashFixture, ListLinesColourTheirRunsAndBadLinesArePassedOver) {
    // Cells are numbered from 1 along the rows, so 95 = 80 + 15 is column 15 of row 2, and 1920 is
    // column 80 of row 24. The edges have results of their own: "75 80" colours nothing while "80
    // 80" colours the one cell, and a run starting at 0 or past the screen is ignored. Numbers are
    // read in pairs across line ends, and whatever follows the second number on its line is
    // skipped.
    const std::vector<ListCase> cases = {
        {"cells 95 to 104", "95 104\r\n", span(2, 15, 24)},
        {"start after end", "10 5\r\n", {}},
        {"start of the second row", "81 85\r\n", span(2, 1, 5)},
        {"last cell of the first row", "80 80\r\n", span(1, 80, 80)},
        {"end column -1", "75 80\r\n", {}},
        {"empty list", "", {}},
        {"two runs, no line end at the end", "95 104\r\n81 85",
         unite(span(2, 15, 24), span(2, 1, 5))},
        {"start -1 on a later row", "1920 1925\r\n", unite(span(24, 80, 80), span(25, 1, 5))},
        {"blanks and trailing text", "  95\t 104   rest of line\r\n", span(2, 15, 24)},
        {"negative numbers, later lines kept", "-5 10\r\n95 -3\r\n81 85\r\n", span(2, 1, 5)},
        {"rows past the screen, later lines kept", "2000 2005\r\n4000 4001\r\n81 85\r\n",
         span(2, 1, 5)},
        {"start -1 on the first row", "0 5\r\n81 85\r\n", span(2, 1, 5)},
        // "95" alone pairs with the first number of the next line, whose rest is skipped.
        {"malformed lines, later lines kept", "abc 10\r\n95\r\n95 104x\r\n7a 9\r\n\r\n81 85\r\n",
         unite(span(2, 15, 15), span(2, 1, 5))},
        {"a pair over two lines", "500\r\n505\r\n81 85\r\n", unite(span(7, 20, 25), span(2, 1, 5))},
        {"a pair over blank lines", "  500  \r\n\r\n \t\r\n  505 rest\r\n", span(7, 20, 25)},
        {"a first number alone at the end", "81 85\r\n95\r\n", span(2, 1, 5)},
        {"numbers beyond 16 bits", "70000 70005\r\n81 85\r\n", span(2, 1, 5)},
        {"lines ended by line feeds", "81 85\n95 104\n", unite(span(2, 1, 5), span(2, 15, 24))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform and program for each case, so that no yellow cell is left over from the
        // one before.
        FakePlatform p;
        Program prog{p};
        prog.support.splashList = dir.write("kelvra.lst", c.list);
        p.type({' '});
        showSplash(prog.console(), prog.support);
        EXPECT_EQ(yellowCells(prog.screen), c.yellow);
    }
}

TEST_F(SplashFixture, MissingListLeavesTheWallUncoloured) {
    program.support.splashList = dir.file("no-such-file.lst");
    platform.type({' '});
    showSplash(program.console(), program.support);
    EXPECT_TRUE(yellowCells(program.screen).empty());
    // The tune is still played in full: the list is optional and its absence does not cut the
    // splash short.
    EXPECT_EQ(platform.tones.size(), 21u);
}

TEST_F(SplashFixture, WallOfBlocksWithTheBannerOnRowsThreeAndTwentyTwo) {
    runWithList("");
    const Screen& s = program.screen;
    for (int row = 1; row <= 24; ++row) {
        // The banner rows are checked separately below.
        if (row == 3 || row == 22) {
            continue;
        }
        for (int col = 1; col <= 80; ++col) {
            ASSERT_EQ(s.charAt(col, row), 219) << col << "," << row;
            ASSERT_EQ(s.attrAt(col, row), 0x09) << col << "," << row;
        }
    }
    EXPECT_EQ(rowText(s, 25), std::string(80, ' '));
    // One pass is 84 shifts: the 78th wrote the banner's first 78 characters from column 1,
    // the next six started again from column 78 and moved one column left each time.
    const std::string banner(kSplashBanner);
    // The last of the six further shifts writes six characters from column 73. Columns 1 to 72
    // therefore still show the first 72 characters of the earlier text, and columns 73 to 78 the
    // first six again.
    const std::string expected = banner.substr(0, 72) + banner.substr(0, 6);
    for (int row : {3, 22}) {
        EXPECT_EQ(rowText(s, row, 1, 78), expected) << row;
        for (int col = 1; col <= 78; ++col) {
            ASSERT_EQ(s.attrAt(col, row), 0x4E) << col << "," << row;
        }
        // The banner stops at column 78, so the last two columns keep the wall.
        EXPECT_EQ(s.charAt(79, row), 219);
        EXPECT_EQ(s.charAt(80, row), 219);
        EXPECT_EQ(s.attrAt(80, row), 0x09);
    }
    // The splash leaves its window and colour set, and the code that runs next finds them so.
    EXPECT_EQ(s.windowLeft(), 1);
    EXPECT_EQ(s.windowTop(), 3);
    EXPECT_EQ(s.windowRight(), 80);
    EXPECT_EQ(s.windowBottom(), 25);
    EXPECT_EQ(s.currentAttr, 0x4E);
}

TEST_F(SplashFixture, FirstPassPlaysTheWholeTune) {
    runWithList("");
    const std::vector<Tone> tune = {
        {900, 400}, {660, 200}, {695, 200}, {780, 400}, {695, 200}, {660, 200}, {590, 400},
        {590, 200}, {695, 200}, {900, 400}, {780, 200}, {695, 200}, {660, 400}, {660, 200},
        {695, 200}, {780, 400}, {900, 200}, {780, 200}, {695, 400}, {590, 400}, {590, 800}};
    EXPECT_EQ(platform.tones, tune);
    const int total = std::accumulate(platform.tones.begin(), platform.tones.end(), 0,
                                      [](int sum, const Tone& t) { return sum + t.ms; });
    EXPECT_EQ(total, 6400);
    // No pauses at all: the lengths of the notes alone, 6400 ms together, set the pace of the
    // first pass.
    EXPECT_TRUE(platform.delays.empty());
}

// Answers "no key" to the first key tests and records how many notes and pauses had sounded
// at every key test.
class LatePlatform : public FakePlatform {
  public:
    // How many key tests still get the answer "no key", even when a key is queued.
    int misses = 0;
    std::vector<std::size_t> soundsAtTest;
    bool keyWaiting() override {
        // Counted before the answer is given, so each entry tells how far the show had got when
        // the keyboard was looked at.
        soundsAtTest.push_back(tones.size() + delays.size());
        if (misses > 0) {
            --misses;
            // The base method is not called on this path, so its counter is advanced here.
            ++keyTests;
            return false;
        }
        return FakePlatform::keyWaiting();
    }
};

TEST(SplashKeys, KeyIsTestedOnlyAfterWholePassesAndLaterPassesPause) {
    LatePlatform platform;
    // Two refusals force three passes: 21 notes, then twice 21 pauses of 50 ms. That makes the 42
    // pauses and the counts 21, 42 and 63 expected below.
    platform.misses = 2;
    Program program{platform};
    platform.type({'x'});
    showSplash(program.console(), program.support);
    EXPECT_EQ(platform.tones.size(), 21u);
    EXPECT_EQ(platform.delays, std::vector<int>(42, 50));
    // Three tests after passes (two found nothing), then two while emptying the keyboard.
    EXPECT_EQ(platform.soundsAtTest, (std::vector<std::size_t>{21, 42, 63, 63, 63}));
    EXPECT_EQ(platform.keysRead, std::vector<int>{'x'});
}

TEST_F(SplashFixture, KeysTypedAheadAreAllDiscarded) {
    // Five key presses would not be needed to show this: 0 and 0x3B are one extended key in two
    // parts, and both parts must go, or the second would reach the next screen as a key of its
    // own.
    platform.type({'a', 0, 0x3B, 'b'});
    program.support.splashList = dir.write("kelvra.lst", "");
    showSplash(program.console(), program.support);
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(platform.keysRead, (std::vector<int>{'a', 0, 0x3B, 'b'}));
    // Keys waiting from the start do not shorten the first pass.
    EXPECT_EQ(platform.tones.size(), 21u);
    EXPECT_TRUE(platform.delays.empty());
}

}  // namespace
}  // namespace zorvin::test
