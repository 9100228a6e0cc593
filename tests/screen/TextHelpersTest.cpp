// Text helpers: number texts, last positions, trimming, replacing and minOf.

#include "screen/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvin {
namespace {

TEST(NumberText, DecimalDigitsWithoutPadding) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {42, "42"}, {100, "100"}, {255, "255"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.n), c.text) << c.n;
    }
}

TEST(LastPos, FindsTheLastOccurrence) {
    struct Case {
        std::string sub, s;
        int pos;
    };
    const Case cases[] = {
        {".", "STORY.OLD.TXT", 10},  // two dots: the second
        {".", "STORY", 0},
        {"[]", "ab[]", 3},  // ends at the last character
        {"[]", "ab[", 0},   // a piece running past the end never matches
        {"[]", "[]x[]y", 4},
        {"aa", "aaaa", 3},  // overlapping occurrences: the last start
        {"abc", "ab", 0},   // sub longer than s
        {"", "abc", 3},     // empty sub in a non-empty text: its length
        {"x", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastPosOf(c.s, c.sub), c.pos) << "'" << c.sub << "' in '" << c.s << "'";
    }
}

TEST(FirstPos, FindsTheFirstOccurrence) {
    EXPECT_EQ(posOf("a[]b[]", "[]"), 2);
    EXPECT_EQ(posOf("ab", "[]"), 0);
    EXPECT_EQ(posOf("ab", ""), 0);
}

TEST(TrimSpaces, LeadingAndTrailingBlanks) {
    struct Case {
        std::string in;
        bool leading, trailing;
        std::string out;
    };
    const Case cases[] = {
        {"   ", true, false, ""},
        {"   ", false, true, ""},
        {"   ", true, true, ""},
        {"  ab  ", true, false, "ab  "},
        {"  ab  ", false, true, "  ab"},
        {"  ab  ", true, true, "ab"},
        {"  ab  ", false, false, "  ab  "},
        {"a b", true, true, "a b"},
        {"", true, true, ""},
        // Only code 32 is a blank.
        {"\tab\t", true, true, "\tab\t"},
        {std::string("\0a\0", 3), true, true, std::string("\0a\0", 3)},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        trimSpaces(s, c.leading, c.trailing);
        EXPECT_EQ(s, c.out) << "'" << c.in << "' " << c.leading << c.trailing;
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrence) {
    struct Case {
        std::string oldText, newText, in, out;
    };
    const Case cases[] = {
        {"[]", "|", "ab[]cd[]ef", "ab|cd|ef"},
        {"[]", "|", "no markers here", "no markers here"},
        {"", "|", "abc", "abc"},
        {"[3]", "~", "x[3]y", "x~y"},
        // The search starts again at the front, so pieces that a replacement joins count too.
        {"[]", "", "[[[]]]", ""},
        {"ab", "a", "abbb", "a"},
        {"x", "yy", "xx", "yyyy"},
        {"abc", "", "abc", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        replaceAll(s, c.oldText, c.newText);
        EXPECT_EQ(s, c.out) << "'" << c.oldText << "' -> '" << c.newText << "' in '" << c.in << "'";
    }
}

TEST(ReplaceAll, CutsTheResultTo255Characters) {
    std::string s = std::string(250, '.') + "x";
    replaceAll(s, "x", "0123456789");
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(s.substr(250), "01234");
}

TEST(ReplaceAll, ANewTextHoldingTheOldOneChangesNothingAndEnds) {
    // Replacing again and again would never finish.
    std::string s = "a[]b";
    replaceAll(s, "[]", "[[]]");
    EXPECT_EQ(s, "a[]b");
    replaceAll(s, "a", "a");
    EXPECT_EQ(s, "a[]b");
}

TEST(MinOf, TheSmallerValue) {
    EXPECT_EQ(minOf(3, 3), 3u);
    EXPECT_EQ(minOf(0, 5), 0u);
    EXPECT_EQ(minOf(7, 2), 2u);
    EXPECT_EQ(minOf(65535, 65534), 65534u);
    static_assert(minOf(4, 9) == 4);
}

TEST(Cut, KeepsTheFirstCharacters) {
    EXPECT_EQ(cut("abcdef", 3), "abc");
    EXPECT_EQ(cut("ab", 3), "ab");
    EXPECT_TRUE(contains("a[]b", "[]"));
    EXPECT_FALSE(contains("a[b", "[]"));
}

}  // namespace
}  // namespace zorvin
