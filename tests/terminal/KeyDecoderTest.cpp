/*
 * Feeds terminal bytes to a KeyDecoder together with hand-made millisecond times and compares the
 * key codes that come out, so time-outs are tested without sleeping. The order is feed, then
 * expire where time matters, then decodeAll, which empties the decoder. An extended key is two
 * codes, 0 and a second one; other keys are one. A result of -1 from msUntilExpiry shows that no
 * unfinished input is held.
 */
#include "displays/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/KeySet.h"

namespace zorvin {
namespace {

std::vector<int> decodeAll(KeyDecoder& d) {
    std::vector<int> out;
    while (d.hasKey()) {
        out.push_back(d.nextKey());
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, BytesBecomeTheProgramsCodes) {
    KeyDecoder d;
    d.feed(GetParam().bytes, 0);
    EXPECT_EQ(decodeAll(d), GetParam().codes) << GetParam().name;
    EXPECT_EQ(d.msUntilExpiry(0), -1) << "nothing may be left half-read";
}

// Hebrew letters become code page 862 codes: D7 9B is U+05DB, 11 past alef (U+05D0, code 128),
// hence 139. In the ctrl-space case a 0 passed on would make the b after it look like the second
// half of an extended key. E2 86 90 is the left arrow, whose place in the code page is 27, so a
// plain conversion would produce a false Esc.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        Case{"enter", "\r", {13}}, Case{"line feed as enter", "\n", {13}},
        Case{"digits and letters", "12fk", {'1', '2', 'f', 'k'}},
        Case{
            "arrows normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
        Case{"arrows application mode",
             "\x1bOA\x1bOB\x1bOD\x1bOC",
             {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
        Case{"arrow with modifier", "\x1b[1;5A", {0, 0x48}},
        Case{"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
        Case{"home end vt220 and rxvt",
             "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
             {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
        Case{"page keys", "\x1b[5~\x1b[6~", {0, 0x49, 0, 0x51}},
        Case{"F1 in its forms",
             "\x1bOP\x1b[11~\x1b[[A\x1b[1;2P",
             {0, 0x3B, 0, 0x3B, 0, 0x3B, 0, 0x3B}},
        Case{"F10", "\x1b[21~", {0, 0x44}},
        Case{"F5 to F9",
             "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~",
             {0, 0x3F, 0, 0x40, 0, 0x41, 0, 0x42, 0, 0x43}},
        Case{"stand-ins for F1 and F10", "?\t", {0, 0x3B, 0, 0x44}},
        Case{"hebrew letters from utf-8", "\xd7\x9b\xd7\x9c\xd7\x90\xd7\xaa", {139, 140, 128, 154}},
        Case{"unknown sequences are swallowed", "\x1b[200~x\x1b[?1;2c\x1b[99~", {'x'}},
        Case{"esc then a letter is esc and the letter", "\x1bx", {27, 'x'}},
        Case{"two escs then a key", "\x1b\x1b[A", {27, 0, 0x48}},
        Case{"ctrl-space is not a false extended key", std::string("a\0b", 3), {'a', 'b'}},
        Case{"backspace", "\x7f", {8}},
        Case{"characters without a code are dropped", "\xe2\x82\xac\xc3\xa9z", {'z'}},
        Case{"a glyph never becomes a control code", "\xe2\x86\x90z", {'z'}},
        Case{"invalid utf-8 is dropped", "\x80\xff\xd7q", {'q'}}),
    [](const ::testing::TestParamInfo<Case>& p) {
        // GoogleTest accepts only letters, digits and underscores here, so "home end xterm"
        // becomes home_end_xterm; the names must still differ after that.
        std::string n = p.param.name;
        for (char& c : n) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return n;
    });

// Every key sequence of the forms the decoder reads (ESC [ final, ESC O final, the Linux
// console's ESC [ [ final, ESC [ number ~) is swallowed or gives exactly one key of the set.
TEST(KeyDecoder, EverySequenceGivesOneKeyOfTheSetOrNothing) {
    std::vector<std::string> sequences;
    for (char final = 0x40; final <= 0x7E; ++final) {
        for (const std::string intro : {"\x1b[", "\x1bO", "\x1b[["}) {
            // ESC [ [ is only the start of the third form and no whole sequence by itself; leaving
            // it out makes 3 x 63 - 1 = 188 sequences here, and the numbers 0 to 40 add 41.
            if (intro + final != "\x1b[[") {  // the Linux console's own opening
                sequences.push_back(intro + final);
            }
        }
    }
    for (int n = 0; n <= 40; ++n) {
        sequences.push_back("\x1b[" + std::to_string(n) + "~");
    }
    int keysGiven = 0;
    for (const std::string& bytes : sequences) {
        SCOPED_TRACE(bytes.substr(1));
        KeyDecoder d;
        d.feed(bytes, 0);
        // Flushes what the decoder still holds, so a form it took for unfinished shows up as
        // several codes and fails the check below.
        d.expire(1000);
        const std::vector<int> codes = decodeAll(d);
        if (codes.empty()) {
            continue;
        }
        ++keysGiven;
        const bool extended = codes.size() == 2 && codes[0] == 0;
        ASSERT_TRUE(extended || codes.size() == 1);
        EXPECT_NE(keys::findKey(extended, codes.back()), nullptr);
    }
    EXPECT_GT(keysGiven, 30) << "the sequences were not read at all";
}

TEST(KeyDecoder, LoneEscIsTheEscKeyOnceItsTimeHasPassed) {
    KeyDecoder d;
    d.feed("\x1b", 1000);
    EXPECT_FALSE(d.hasKey());
    // Esc is held for 50 ms in case a sequence follows: fed at 1000, it has 40 ms left at 1010, is
    // still held at 1049 and comes out at 1050.
    EXPECT_EQ(d.msUntilExpiry(1010), 40);
    d.expire(1049);
    EXPECT_FALSE(d.hasKey());
    d.expire(1050);
    EXPECT_EQ(decodeAll(d), std::vector<int>({27}));
}

TEST(KeyDecoder, SequencesAndLettersSplitAcrossReadsAreJoined) {
    KeyDecoder d;
    d.feed("\x1b", 0);
    d.feed("[", 5);
    d.feed("2", 8);
    // One read both ends ESC [ 21 ~, which is F10, and opens a two-byte letter; F10 must come out
    // while D7 waits for the 9C that makes it lamed, 128 + 12 = 140.
    d.feed("1~\xd7", 9);
    EXPECT_EQ(decodeAll(d), std::vector<int>({0, 0x44}));
    d.feed("\x9c", 12);
    EXPECT_EQ(decodeAll(d), std::vector<int>({140}));
}

TEST(KeyDecoder, AnUnfinishedSequenceAtExpiryGivesEscAndItsBytes) {
    KeyDecoder d;
    d.feed("\x1b[", 0);
    d.expire(60);
    EXPECT_EQ(decodeAll(d), std::vector<int>({27, '['}));
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotHeld) {
    KeyDecoder d;
    d.feed("\x1b[" + std::string(40, '1'), 0);
    // A z could end a sequence of this form, so if the 40 digits were still held it would be
    // swallowed with them; its coming out shows they were dropped before.
    d.feed("z", 1);
    EXPECT_EQ(decodeAll(d), std::vector<int>({'z'}));
}

TEST(KeyDecoder, ControlStringsAreSwallowedWholeUpToStOrBel) {
    struct Answer {
        const char* name;
        std::string bytes;
    };
    const Answer cases[] = {
        {"colour answer ended by BEL", "\x1b]11;rgb:0/0/0\x07"},
        {"colour answer ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
        {"device control string", "\x1bP1$r0m\x1b\\"},
        {"application program command", "\x1b_Gi=1;OK\x1b\\"},
        {"privacy message", "\x1b^hidden\x07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder d;
        d.feed("a" + c.bytes + "b", 0);
        EXPECT_EQ(decodeAll(d), std::vector<int>({'a', 'b'}));
        EXPECT_EQ(d.msUntilExpiry(0), -1);
        // In pieces, as a slow terminal sends it.
        KeyDecoder slow;
        // One byte per feed tries every split, also the one between ESC and the backslash that
        // together are ST.
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            slow.feed(c.bytes.substr(i, 1), i);
        }
        slow.feed("x", c.bytes.size());
        EXPECT_EQ(decodeAll(slow), std::vector<int>({'x'}));
    }
}

TEST(KeyDecoder, AControlStringCutShortAtExpiryGivesNoKeys) {
    KeyDecoder d;
    d.feed("\x1b]11;rgb:0/0", 0);
    d.expire(60);
    // ESC [ cut short gives its bytes back as keys, but here the text is a terminal's answer, and
    // passing it on would be typing nobody did.
    EXPECT_FALSE(d.hasKey());
    EXPECT_EQ(d.msUntilExpiry(60), -1);
    // Esc and "]" typed alone are the two keys.
    d.feed("\x1b]", 100);
    d.expire(160);
    EXPECT_EQ(decodeAll(d), std::vector<int>({27, ']'}));
}

TEST(KeyDecoder, ClearDropsCodesAndPartialInput) {
    KeyDecoder d;
    d.feed("ab\x1b[", 0);
    d.clear();
    EXPECT_FALSE(d.hasKey());
    EXPECT_EQ(d.msUntilExpiry(0), -1);
}

}  // namespace
}  // namespace zorvin
