/*
 * Runs a platform without a display from a script of key tokens and checks what it types, dumps
 * and logs. The platform takes a token from the key stream only when a key is needed, so the tests
 * compare both the codes returned and the text still unread. A "snap" met on the way writes the
 * attached screen to the dump stream, and platform calls go to the event stream under a virtual
 * clock. The end of the script and a bad token reach the caller as exceptions.
 */
#include "displays/headless/HeadlessPlatform.h"
#include "platform/SafeText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "displays/headless/KeyTokens.h"
#include "displays/headless/ScreenDump.h"
#include "platform/Errors.h"
#include "screen/Console.h"
#include "screen/Screen.h"

namespace zorvin {
namespace {

// One token can give several codes: function and cursor keys give 0 and then a second code, and a
// group gives the codes of its parts in order.
struct TokenCase {
    const char* token;
    std::vector<int> codes;
};

// A "+" is a key where a token is due and a separator after one. So "a++" is a, separator, plus,
// and "++++b" is plus, separator, plus, separator, b. Hebrew letters map in Unicode order from
// alef at 128 to tav at 154.
TEST(KeyTokens, KeysAndGroups) {
    const std::vector<TokenCase> cases = {
        {"a", {97}},
        {"Z", {90}},
        {"1", {49}},
        {"~", {126}},
        {"#", {35}},
        {"+", {43}},
        {"\xD7\x90", {128}},  // alef
        {"\xD7\x9B", {139}},  // kaf
        {"\xD7\x9C", {140}},  // lamed
        {"\xD7\xAA", {154}},  // tav
        {"Enter", {13}},
        {"Esc", {27}},
        {"Space", {32}},
        {"Tab", {9}},
        {"Backspace", {8}},
        {"F1", {0, 0x3B}},
        {"F2", {0, 0x3C}},
        {"F9", {0, 0x43}},
        {"F10", {0, 0x44}},
        {"Up", {0, 0x48}},
        {"Down", {0, 0x50}},
        {"Left", {0, 0x4B}},
        {"Right", {0, 0x4D}},
        {"Home", {0, 0x47}},
        {"End", {0, 0x4F}},
        {"PgUp", {0, 0x49}},
        {"PgDn", {0, 0x51}},
        {"#0", {0}},
        {"#255", {255}},
        {"#007", {7}},
        {"#0+#27", {0, 27}},
        {"a+b", {97, 98}},
        {"F1+Enter+x", {0, 0x3B, 13, 120}},
        {"\xD7\x9B+\xD7\x9C", {139, 140}},
        {"a++", {97, 43}},
        {"++++b", {43, 43, 98}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(parseKeyGroup(c.token), c.codes);
    }
}

// Names are matched by case, "#" takes 0 to 255, and "snap" cannot be part of a group. "++" fails
// because its second plus is a separator with nothing after it, "+++b" because no separator stands
// before b.
TEST(KeyTokens, BadTokensAreRefusedWithTheTokenQuoted) {
    const std::vector<std::string> bad = {
        "ab",           "enter", "ESC", "F11",  "F0",   "#256", "#1000",  "#-1",    "#x",   "#12a",
        "a+",           "++",    "+b",  "a+b+", "+++b", "a+bc", "snap+a", "a+snap", "\x01", "\x7F",
        "\xC3\xA9",      // é has no place in the script
        "\xE2\x94\x80",  // a box-drawing character
        "\xD7",          // a cut UTF-8 sequence
    };
    for (const std::string& token : bad) {
        SCOPED_TRACE(token);
        // Caught by hand because the message is examined too; ADD_FAILURE is reached only if
        // nothing was thrown.
        try {
            parseKeyGroup(token);
            ADD_FAILURE() << "accepted";
        } catch (const BadKeyToken& e) {
            // Quoted as it can be shown: control bytes and broken UTF-8 escaped.
            EXPECT_NE(std::string(e.what()).find("\"" + printableText(token) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() { platform_.attach(screen_); }
    // Replaces the script and clears the end-of-file state that earlier reading may have left,
    // without which the new text could not be read. The platform's own state, such as its count of
    // empty key tests, carries over.
    void script(const std::string& text) {
        keys_.str(text);
        keys_.clear();
    }
    // What is left of the script: proves that nothing was read ahead.
    std::string unread() {
        std::string rest;
        // No script holds a NUL, so this takes everything to the end. The stream is then used up,
        // and a test that goes on must call script() again.
        std::getline(keys_, rest, '\0');
        return rest;
    }
    std::istringstream keys_;
    std::ostringstream dumps_;
    std::ostringstream events_;
    // Built from the three streams, so they are declared before it.
    HeadlessPlatform platform_{keys_, dumps_, &events_};
    Screen screen_;
};

// The blank after a group stays in the stream too, which is why the unread text begins with one.
TEST_F(HeadlessTest, KeysAreReadOneGroupAtATimeAndNeverAhead) {
    script("a F1 b+c rest of the script");
    EXPECT_EQ(platform_.readKey(), 97);
    EXPECT_EQ(platform_.readKey(), 0);
    EXPECT_EQ(platform_.readKey(), 0x3B);
    EXPECT_EQ(platform_.readKey(), 98);
    EXPECT_TRUE(platform_.keyWaiting());  // c was typed with b
    EXPECT_EQ(platform_.readKey(), 99);
    EXPECT_EQ(unread(), " rest of the script");
}

TEST_F(HeadlessTest, AKeyTestTypesTheNextGroupAtItsSecondLook) {
    script("a b+c d\n");
    EXPECT_FALSE(platform_.keyWaiting());
    EXPECT_EQ(unread(), "a b+c d\n");
    // unread() emptied the stream, so the script is loaded again; the first look still counts.
    script("a b+c d\n");
    EXPECT_TRUE(platform_.keyWaiting());  // second look in a row: a is typed
    EXPECT_TRUE(platform_.keyWaiting());
    EXPECT_EQ(platform_.readKey(), 97);
    // A drain loop ends without typing more.
    EXPECT_FALSE(platform_.keyWaiting());
    EXPECT_EQ(unread(), " b+c d\n");
}

TEST_F(HeadlessTest, OnlyTwoEmptyTestsInARowTypeAGroup) {
    script("a b");
    EXPECT_FALSE(platform_.keyWaiting());
    platform_.delay(50);  // not a keyboard call: the next test is still the second look
    platform_.playTone(440, 10);
    EXPECT_TRUE(platform_.keyWaiting());
    EXPECT_EQ(platform_.readKey(), 97);
    // The first look after a read leaves b in the script. The readKey() below fetches it at once,
    // with no second look needed.
    EXPECT_FALSE(platform_.keyWaiting());
    EXPECT_EQ(platform_.readKey(), 98);  // a read between resets the count
    EXPECT_FALSE(platform_.keyWaiting());
}

TEST_F(HeadlessTest, AKeyNeededWhenTheScriptIsOverEndsTheRun) {
    script("a");
    EXPECT_EQ(platform_.readKey(), 97);
    EXPECT_THROW(platform_.readKey(), ScriptEnded);

    EXPECT_FALSE(platform_.keyWaiting());
    EXPECT_THROW(platform_.keyWaiting(), ScriptEnded);  // a polling loop ends the run too

    std::istringstream keys("  \n snap ");
    std::ostringstream dumps;
    // The event stream is optional; this platform runs without a log.
    HeadlessPlatform platform(keys, dumps, nullptr);
    Screen screen;
    platform.attach(screen);
    EXPECT_FALSE(platform.keyWaiting());
    EXPECT_THROW(platform.keyWaiting(), ScriptEnded);
    EXPECT_EQ(dumps.str().rfind("screen 80x25", 0), 0u);  // the snap on the way was written
}

// The script is not checked in advance: the a before the bad token is still delivered.
TEST_F(HeadlessTest, ABadTokenStopsWhenItIsReached) {
    script("a bogus b");
    EXPECT_EQ(platform_.readKey(), 97);
    EXPECT_THROW(platform_.readKey(), BadKeyToken);
}

TEST_F(HeadlessTest, SnapWritesTheScreenWhenTheStreamReachesIt) {
    script("snap a snap snap b");
    EXPECT_EQ(platform_.readKey(), 97);
    const std::string afterFirst = dumps_.str();
    EXPECT_EQ(afterFirst.rfind("screen ", 0), 0u);
    EXPECT_EQ(afterFirst.find("screen ", 1), std::string::npos);  // one dump so far
    EXPECT_EQ(unread(), " snap snap b");

    script("snap snap b");
    screen_.setTextMode(40);
    EXPECT_EQ(platform_.readKey(), 98);
    // The screen does not change after the switch to 40 columns, so two snaps must add exactly
    // twice the length of one direct dump.
    EXPECT_EQ(dumps_.str().size() - afterFirst.size(), 2 * dumpScreen(screen_).size());
}

// A dump of 25 rows has 52 lines: the header, 25 rows of characters, 25 rows of attributes at two
// hex digits a cell, and "end". Cells are given as column, row, counted from 1. The cursor is
// printed as gotoXY took it, 5,2, without the window's corner 3,4 added.
TEST_F(HeadlessTest, TheDumpFormat) {
    screen_.setTextMode(40);
    screen_.setCell(1, 1, 0x80, 0x1F);  // alef
    screen_.setCell(2, 1, 'A', 0x07);
    screen_.setCell(3, 1, 0, 0x70);       // code 0 shows blank
    screen_.setCell(4, 1, 1, 0x4E);       // a PC glyph, not a control code
    screen_.setCell(5, 1, 0xC9, 0xA5);    // box corner
    screen_.setCell(40, 25, 0xDB, 0xFF);  // full block
    screen_.setWindow(3, 4, 30, 20);
    screen_.gotoXY(5, 2);
    screen_.currentAttr = 0x3F;
    script("snap");
    // The snap is written before the missing key ends the run, so the dump is complete despite the
    // exception.
    EXPECT_THROW(platform_.readKey(), ScriptEnded);

    std::istringstream dump(dumps_.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "screen 40x25 window=3,4,30,20 cursor=5,2 attr=3F");
    // The literal is split before "A" because A is a hex digit and would be read into the \x90
    // escape.
    EXPECT_EQ(lines[1],
              "\xD7\x90"
              "A \xE2\x98\xBA\xE2\x95\x94" +
                  std::string(35, ' '));
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(lines[static_cast<std::size_t>(row)], std::string(40, ' '));
    }
    EXPECT_EQ(lines[25], std::string(39, ' ') + "\xE2\x96\x88");
    EXPECT_EQ(
        lines[26],
        "1F0770"
        "4EA5" +
            [] {
                std::string s;
                for (int i = 0; i < 35; ++i)
                    s += "07";
                return s;
            }());
    EXPECT_EQ(lines[50].size(), 80u);
    // Column 40 starts at (40 - 1) * 2 = 78.
    EXPECT_EQ(lines[50].substr(78), "FF");
    EXPECT_EQ(lines[51], "end");
    EXPECT_EQ(dumps_.str().back(), '\n');
}

TEST_F(HeadlessTest, EventsCarryTheVirtualTime) {
    script("x F1");
    Console{screen_, platform_}.setTextMode(40);
    platform_.playTone(900, 400);
    platform_.delay(50);
    platform_.frameDrawn();  // frames take no time and leave no line
    platform_.bell();
    EXPECT_EQ(platform_.clockMs(), 450u);
    EXPECT_EQ(platform_.readKey(), 120);
    EXPECT_EQ(platform_.readKey(), 0);
    EXPECT_EQ(platform_.readKey(), 0x3B);
    platform_.delay(0);
    platform_.finish(4);
    platform_.finish(0);  // only the first way out is logged
    EXPECT_EQ(events_.str(),
              "0 mode 40\n"
              "0 tone 900 400\n"
              "400 delay 50\n"
              "450 bell\n"
              "450 key 120\n"
              "450 key 0\n"
              "450 key 59\n"
              "450 delay 0\n"
              "450 exit 4\n");
}

}  // namespace
}  // namespace zorvin
