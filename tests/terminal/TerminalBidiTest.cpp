// The per-terminal handling of Hebrew: which terminal is recognised from its environment, what
// a row of cells becomes for it, and the bytes that reach the terminal, from the backend alone
// and from the whole program started as a user would start it.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "PtyChild.h"
#include "displays/terminal/BidiOutput.h"
#include "displays/terminal/TerminalPlatform.h"
#include "displays/terminal/TerminalQuirks.h"
#include "screen/Screen.h"
#include "text/Cp862.h"

namespace zorvin {
namespace {

using test::PtyChild;

// One environment and what detectTerminalQuirks must make of it; variables not listed count as
// unset, and the environment the tests run in plays no part.
struct DetectCase {
    const char* name;
    std::map<std::string, std::string> env;
    BidiFix bidi;
    bool takesF10;
    bool growsWhenAsked;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.name;
}

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, TerminalIsRecognisedFromItsEnvironment) {
    const DetectCase& c = GetParam();
    // Takes the place of getenv: null for a missing name, otherwise a pointer into the case's own
    // map, which outlives the call.
    const TerminalQuirks q = detectTerminalQuirks([&](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(q.bidi, c.bidi);
    EXPECT_EQ(q.takesF10, c.takesF10);
    EXPECT_EQ(q.growsWhenAsked, c.growsWhenAsked);
}

// An empty value must count as unset, so the empty_values row expects the same as the row with no
// variables.
INSTANTIATE_TEST_SUITE_P(
    Terminals, Detection,
    ::testing::Values(
        DetectCase{"xterm",
                   {{"TERM", "xterm-256color"}, {"XTERM_VERSION", "379"}},
                   BidiFix::None,
                   false,
                   true},
        DetectCase{"gnome_terminal",
                   {{"TERM", "xterm-256color"},
                    {"VTE_VERSION", "7006"},
                    {"GNOME_TERMINAL_SCREEN", "/org/gnome/Terminal/screen/1"}},
                   BidiFix::None,
                   true,
                   true},
        DetectCase{
            "mlterm", {{"TERM", "xterm"}, {"MLTERM", "3.9.3"}}, BidiFix::Mlterm, false, true},
        DetectCase{"konsole",
                   {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "221202"}},
                   BidiFix::Konsole,
                   false,
                   true},
        DetectCase{"foot", {{"TERM", "foot"}}, BidiFix::None, false, true},
        DetectCase{"kitty_by_term", {{"TERM", "xterm-kitty"}}, BidiFix::Kitty, false, false},
        DetectCase{"kitty_by_window",
                   {{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}},
                   BidiFix::Kitty,
                   false,
                   false},
        // A kitty started from Konsole inherits KONSOLE_VERSION; its TERM tells.
        DetectCase{"kitty_from_konsole",
                   {{"TERM", "xterm-kitty"}, {"KONSOLE_VERSION", "221202"}},
                   BidiFix::Kitty,
                   false,
                   false},
        // Multiplexers inherit the outer terminal's variables; a request would not size a pane.
        DetectCase{"tmux_in_xterm",
                   {{"TERM", "tmux-256color"}, {"XTERM_VERSION", "379"}, {"TMUX", "/tmp/t,1,0"}},
                   BidiFix::None,
                   false,
                   false},
        DetectCase{"screen_in_gnome_terminal",
                   {{"TERM", "screen.xterm-256color"}, {"VTE_VERSION", "7006"}, {"STY", "1.pts"}},
                   BidiFix::None,
                   true,
                   false},
        DetectCase{"empty_values",
                   {{"MLTERM", ""}, {"VTE_VERSION", ""}, {"XTERM_VERSION", ""}},
                   BidiFix::None,
                   false,
                   false},
        DetectCase{"nothing", {}, BidiFix::None, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// One cell per byte, so the text has to be in code page 862 already; in UTF-8 a Hebrew letter
// would fill two cells.
std::vector<Cell> cellsOf(std::string_view text, std::uint8_t attr = 0x1F) {
    std::vector<Cell> row;
    for (char c : text) {
        row.push_back({static_cast<std::uint8_t>(c), attr});
    }
    return row;
}

std::string charsOf(const std::vector<Cell>& row) {
    std::string s;
    for (const Cell& cell : row) {
        s.push_back(static_cast<char>(cell.ch));
    }
    return s;
}

TEST(BidiRows, KittyGetsEachRunOfLettersReversedAndNothingElseMoves) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // In the second row the five-letter word and the two-letter word are each turned round in
    // place, while the digits, spaces and punctuation keep their cells. A run of one letter, as in
    // the rows after it, looks the same either way, and an empty row must be accepted.
    const Case cases[] = {
        {"שלום", "םולש"}, {"[1] ןורכז 12, אב", "[1] זכרון 12, בא"},
        {"a.bג", "a.bג"}, {"═ט║", "═ט║"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<Cell> row = cellsOf(utf8ToCp862(c.in));
        prepareRow(BidiFix::Kitty, row, {});
        EXPECT_EQ(cp862ToUtf8(charsOf(row)), c.out);
        for (BidiFix other : {BidiFix::None, BidiFix::Mlterm, BidiFix::Konsole}) {
            std::vector<Cell> same = cellsOf(utf8ToCp862(c.in));
            prepareRow(other, same, {});
            EXPECT_EQ(cp862ToUtf8(charsOf(same)), c.in);
        }
    }
    // Colours stay with their cells: a highlighted letter keeps its place on the screen.
    std::vector<Cell> row = cellsOf(utf8ToCp862("אבג"));
    row[0].attr = 0x4E;
    prepareRow(BidiFix::Kitty, row, {});
    EXPECT_EQ(row[0].attr, 0x4Eu);
    EXPECT_EQ(row[1].attr, 0x1Fu);
    EXPECT_EQ(cp862ToUtf8(charsOf(row)), "גבא");
}

TEST(BidiRows, KittyMovesEachLettersPointsWithIt) {
    // Shin with qamats and its dot, lamed bare, vav with holam; then a word of its own.
    std::vector<Cell> row = cellsOf(utf8ToCp862("שלו אב"));
    std::vector<CellPoints> points(row.size());
    // The numbers are the low bytes of the points' Unicode values: 0xB8 is qamats, U+05B8, and
    // 0xC1 the shin dot, U+05C1.
    points[0] = {{0xB8, 0xC1}};
    points[2] = {{0xB9}};
    points[5] = {{0xB7}};
    prepareRow(BidiFix::Kitty, row, points);
    EXPECT_EQ(cp862ToUtf8(charsOf(row)), "ולש בא");
    // Reversing the first word swaps cells 0 and 2 and leaves lamed in the middle at 1; the space
    // at 3 bounds the run, so in the second word bet moves from 5 to 4 and takes its point along.
    EXPECT_EQ(points[0], (CellPoints{{0xB9}}));
    EXPECT_TRUE(points[1].empty());
    EXPECT_EQ(points[2], (CellPoints{{0xB8, 0xC1}}));
    EXPECT_TRUE(points[3].empty());
    EXPECT_EQ(points[4], (CellPoints{{0xB7}}));
    EXPECT_TRUE(points[5].empty());
}

TEST(BidiRows, OnlyKonsoleMarksLettersAndOnlyMltermGetsControls) {
    const std::uint8_t alef = 0x80;
    const std::uint8_t tav = 0x9A;
    EXPECT_TRUE(marksAfter(BidiFix::Konsole, alef));
    EXPECT_TRUE(marksAfter(BidiFix::Konsole, tav));
    EXPECT_FALSE(marksAfter(BidiFix::Konsole, 'A'));
    // The 27 letters, final forms included, fill 0x80 to 0x9A, so 0x9B is the first code past
    // them.
    EXPECT_FALSE(marksAfter(BidiFix::Konsole, 0x9B));
    for (BidiFix other : {BidiFix::None, BidiFix::Mlterm, BidiFix::Kitty}) {
        EXPECT_FALSE(marksAfter(other, alef));
        // Joined, the two strings are checked in one go: an empty result means both are empty, and
        // for mlterm the reordering is switched off first and on again last.
        EXPECT_EQ(bidiStartBytes(other) + bidiEndBytes(other),
                  other == BidiFix::Mlterm ? "\x1b]5379;use_ctl=false\x07\x1b]5379;use_ctl=true\x07"
                                           : "");
    }
    EXPECT_EQ(bidiStartBytes(BidiFix::Konsole), "");
}

// The backend itself, given the handling: what reaches the terminal for a Hebrew word.
struct SentCase {
    const char* name;
    BidiFix fix;
    const char* word;     // as it must arrive
    const char* pointed;  // the pointed word, each letter's points right after it
    // Whether the terminal is to receive the sequences that switch mlterm's own reordering off and
    // later on again.
    bool osc;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const SentCase& c, std::ostream* os) {
    *os << c.name;
}

class BackendSends : public ::testing::TestWithParam<SentCase> {};

TEST_P(BackendSends, HebrewAndControlsAsTheTerminalNeeds) {
    const SentCase tc = GetParam();
    // The body runs in a forked child, where a failed EXPECT would not reach this test's result;
    // the child therefore only draws and reports, and the checks are made on its output in the
    // parent.
    PtyChild c(80, 25, [tc](PtyChild& self) {
        TerminalOptions options{0, true, tc.fix};
        auto p = makeTerminalPlatform(options);
        Screen s;
        p->attach(s);
        s.setTextMode(80);
        s.hideCursor();
        const std::string_view word = "םולש"_cp;
        // The bare word goes to row 5 and the pointed one to row 7, since points sent between the
        // letters would keep tc.word from being found as one piece.
        for (std::size_t i = 0; i < word.size(); ++i) {
            s.setCell(static_cast<int>(i) + 10, 5, static_cast<std::uint8_t>(word[i]), 0x1F);
        }
        // On screen, left to right: final mem, vav with holam, lamed, shin with qamats and
        // its dot.
        const CellPoints none{};
        // One entry per letter of word, in the same order; the loop below indexes it without a
        // check, so both need the same length.
        const CellPoints pointsOn[] = {none, {{0xB9}}, none, {{0xB8, 0xC1}}};
        for (std::size_t i = 0; i < word.size(); ++i) {
            s.setCell(static_cast<int>(i) + 10, 7, static_cast<std::uint8_t>(word[i]), 0x1F);
            s.setPoints(static_cast<int>(i) + 10, 7, pointsOn[i]);
        }
        p->delay(1);
        self.report("drawn");
        // Holds the child until the parent has noted how much output there is. When the body
        // returns, p is destroyed before the child exits, which is the orderly end checked below.
        p->readKey();
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "drawn");
    // The report comes through a pipe of its own and can overtake the drawing, so the words are
    // waited for.
    ASSERT_TRUE(c.waitForOutput(0, {tc.word, tc.pointed})) << c.output();
    // Taken before the key that ends the child, so a switch-on sequence sent at the start cannot
    // pass for the one that gives the reordering back.
    const std::size_t mark = c.output().size();
    c.send("x");
    // wait() reads the terminal after each look at the child, so the last bytes are in output()
    // when it returns.
    EXPECT_TRUE(WIFEXITED(c.wait()));
    const std::string& out = c.output();
    const auto plain = out.find("\x1b]5379;use_ctl=false\x07");
    const auto bidi = out.find("\x1b]5379;use_ctl=true\x07", mark);
    EXPECT_EQ(plain != std::string::npos, tc.osc);
    EXPECT_EQ(bidi != std::string::npos, tc.osc) << "given back on the orderly end";
    if (tc.fix != BidiFix::Konsole) {
        EXPECT_EQ(out.find("\u200E"), std::string::npos);
    }
}

// The input is the same for all rows, final mem first as seen on the screen. None and mlterm get
// the letters as they are and differ only in the switching sequences; Konsole gets U+200E after
// each letter, behind its points if it has some; kitty gets the order turned round, shin first,
// with each letter's points following it.
INSTANTIATE_TEST_SUITE_P(
    Fixes, BackendSends,
    ::testing::Values(SentCase{"none", BidiFix::None, "\u05DD\u05D5\u05DC\u05E9",
                               "\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1", false},
                      SentCase{"mlterm", BidiFix::Mlterm, "\u05DD\u05D5\u05DC\u05E9",
                               "\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1", true},
                      SentCase{"konsole", BidiFix::Konsole,
                               "\u05DD\u200E\u05D5\u200E\u05DC\u200E\u05E9\u200E",
                               "\u05DD\u200E\u05D5\u05B9\u200E\u05DC\u200E\u05E9\u05B8\u05C1"
                               "\u200E",
                               false},
                      SentCase{"kitty", BidiFix::Kitty, "\u05E9\u05DC\u05D5\u05DD",
                               "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The whole program in a terminal too small for its screen, so that its notice (with Hebrew)
// shows at once; it is then ended with SIGTERM, as a closed window would end it.
struct ProgramCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* option;  // extra command-line option, or ""
    // The handling whose traces must be in the output, and no other's.
    BidiFix expect;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramSends : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramSends, HandlingFollowsTheEnvironmentAndTheOption) {
    const ProgramCase tc = GetParam();
    PtyChild c(60, 20, [&tc](PtyChild&) {
        // These may be inherited from the terminal the tests are run in and would decide the
        // result; they are cleared in the child, so the parent's environment stays as it was, and
        // execl passes the new one on.
        for (const char* v : {"MLTERM", "KONSOLE_VERSION", "KITTY_WINDOW_ID", "VTE_VERSION"}) {
            ::unsetenv(v);
        }
        for (const auto& [k, v] : tc.env) {
            ::setenv(k.c_str(), v.c_str(), 1);
        }
        const std::string dir = std::string(ZORVIN_CONTENT_DIR) + "/passages";
        if (*tc.option != '\0') {
            ::execl(ZORVIN_BINARY, "zorvin", "--mute", tc.option, dir.c_str(),
                    static_cast<char*>(nullptr));
        } else {
            ::execl(ZORVIN_BINARY, "zorvin", "--mute", dir.c_str(), static_cast<char*>(nullptr));
        }
        // Reached only if execl failed; otherwise the program has replaced this code.
        return 97;
    });
    // "ףוסמה" of the Hebrew notice, as each handling sends it.
    const char* plain = "\u05E3\u05D5\u05E1\u05DE\u05D4";
    // One mark after each letter; the reversed form below is the same word with he first, in the
    // order it is read.
    const char* marked = "\u05E3\u200E\u05D5\u200E\u05E1\u200E\u05DE\u200E\u05D4\u200E";
    const char* reversed = "\u05D4\u05DE\u05E1\u05D5\u05E3";
    const char* want = tc.expect == BidiFix::Konsole ? marked
                       : tc.expect == BidiFix::Kitty ? reversed
                                                     : plain;
    ASSERT_TRUE(c.waitForOutput(0, {"at least 80 x 25", want}, 10000)) << c.output();
    c.drain(50);
    ::kill(c.pid(), SIGTERM);
    const int st = c.wait();
    ASSERT_NE(st, -1);
    const std::string& out = c.output();
    const bool mlterm = tc.expect == BidiFix::Mlterm;
    const auto plainMode = out.find("\x1b]5379;use_ctl=false\x07");
    EXPECT_EQ(plainMode != std::string::npos, mlterm);
    if (mlterm) {
        // Searched from the switch-off on, so that the order is tested too.
        EXPECT_NE(out.find("\x1b]5379;use_ctl=true\x07", plainMode), std::string::npos)
            << "mlterm's own reordering is back after the end";
    } else {
        EXPECT_EQ(out.find("5379"), std::string::npos);
    }
    EXPECT_EQ(out.find("\u200E") != std::string::npos, tc.expect == BidiFix::Konsole);
    // The reversed word is looked for in the other cases as well: it must be missing there, which
    // shows that kitty's handling is not mixed in.
    EXPECT_EQ(out.find(reversed) != std::string::npos, tc.expect == BidiFix::Kitty);
    EXPECT_NE(out.find("\x1b[8l"), std::string::npos) << "the explicit mode is always asked for";
}

// The option outranks the environment both ways: --bidi=none turns the handling off although the
// variable names the terminal, and --bidi=kitty turns it on with no variable set.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ProgramSends,
    ::testing::Values(
        ProgramCase{"plain_terminal", {}, "", BidiFix::None},
        ProgramCase{"mlterm", {{"MLTERM", "3.9.3"}}, "", BidiFix::Mlterm},
        ProgramCase{"konsole", {{"KONSOLE_VERSION", "221202"}}, "", BidiFix::Konsole},
        ProgramCase{"kitty", {{"KITTY_WINDOW_ID", "1"}}, "", BidiFix::Kitty},
        ProgramCase{
            "konsole_handling_off", {{"KONSOLE_VERSION", "221202"}}, "--bidi=none", BidiFix::None},
        ProgramCase{"mlterm_handling_off", {{"MLTERM", "3.9.3"}}, "--bidi=none", BidiFix::None},
        ProgramCase{"kitty_asked_for", {}, "--bidi=kitty", BidiFix::Kitty}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zorvin
