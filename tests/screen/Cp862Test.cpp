// Code page 862 literals and conversions: the bytes every fixed text of the program is made of.

#include "text/Cp862.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvin {
namespace {

// Checks the _cp literals and the two run-time conversions, cp862ToUtf8 and utf8ToCp862, against
// byte values written out as numbers. The literal tests pass their text through bytes, which goes
// by way of unsigned char because a Hebrew letter's code is above 127 and would come out negative
// where char is signed. The conversion tests then go both ways, including characters that have no
// code and UTF-8 that breaks off.
std::vector<int> bytes(std::string_view s) {
    std::vector<int> out;
    for (char c : s) {
        out.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

TEST(Cp862Literal, SingleCharacters) {
    EXPECT_EQ(bytes("כ"_cp), std::vector<int>{139});
    EXPECT_EQ(bytes("ל"_cp), std::vector<int>{140});
    EXPECT_EQ(bytes("א"_cp), std::vector<int>{128});
    EXPECT_EQ(bytes("ת"_cp), std::vector<int>{154});
    // The parentheses around the vector are needed: the commas inside the braces would otherwise
    // split it into several macro arguments.
    EXPECT_EQ(bytes("↑↓"_cp), (std::vector<int>{24, 25}));
    EXPECT_EQ(bytes("␀"_cp), std::vector<int>{0});
    EXPECT_EQ(bytes("╔╗╚╝═║"_cp), (std::vector<int>{201, 187, 200, 188, 205, 186}));
    EXPECT_TRUE(""_cp.empty());
}

// The bytes follow the literal from its first character to its last with no reordering for
// right-to-left text, so the footer begins with 69, the E of Esc.
TEST(Cp862Literal, WholeUiTextsKeepTheirStoredOrder) {
    // The menu footer, the yes/no question and the dictionary hint with its code 0 gaps.
    EXPECT_EQ(bytes("Esc - האיצי   הריחבל  Enter -ו ↑↓ םיציחב שמתשה "_cp),
              (std::vector<int>{69,  115, 99,  32,  45,  32,  132, 128, 137, 150, 137, 32,
                                32,  32,  132, 152, 137, 135, 129, 140, 32,  32,  69,  110,
                                116, 101, 114, 32,  45,  133, 32,  24,  25,  32,  141, 137,
                                150, 137, 135, 129, 32,  153, 142, 154, 153, 132, 32}));
    EXPECT_EQ(bytes("(ל/כ)? םייסל הצור התא םאה"_cp),
              (std::vector<int>{40,  140, 47,  139, 41, 63,  32,  141, 137, 137, 145, 140, 32,
                                132, 150, 133, 152, 32, 132, 154, 128, 32,  141, 128, 132}));
    EXPECT_EQ(
        bytes(" .הלמ תריחבל Enter-ו␀␀↑↓␀␀םיציחב שמתשהל אנ "_cp),
        (std::vector<int>{32,  46,  132, 140, 142, 32,  154, 152, 137, 135, 129, 140, 32,  69,  110,
                          116, 101, 114, 45,  133, 0,   0,   24,  25,  0,   0,   141, 137, 150, 137,
                          135, 129, 32,  153, 142, 154, 153, 132, 140, 32,  128, 144, 32}));
    // The four code 0 bytes count towards the length; anything that stopped at the first of them
    // would see 20 characters.
    EXPECT_EQ(" .הלמ תריחבל Enter-ו␀␀↑↓␀␀םיציחב שמתשהל אנ "_cp.size(), 43u);
}

// A constexpr view has to point at static storage, so this compiles only if the converted bytes
// live there and the conversion runs at compile time.
TEST(Cp862Literal, IsAConstantExpression) {
    constexpr std::string_view s = "שלום"_cp;
    static_assert(s.size() == 4);
    static_assert(static_cast<unsigned char>(s[0]) == 128 + 25);
    EXPECT_EQ(bytes(s), (std::vector<int>{153, 140, 133, 141}));
}

TEST(Cp862Conversion, EveryCodeButZeroSurvivesARoundTrip) {
    std::string all;
    // Starts at 1 because code 0 turns into a blank, which would come back as 32.
    for (int c = 1; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    // Equality here also means that no two codes share a Unicode character, as one of them would
    // then come back as the other.
    EXPECT_EQ(utf8ToCp862(cp862ToUtf8(all)), all);
    // Code 0 shows as a blank; control codes show as their PC glyphs, never as controls.
    EXPECT_EQ(cp862ToUtf8(std::string(1, '\0')), " ");
    for (int c = 1; c < 32; ++c) {
        const std::string u = cp862ToUtf8(std::string(1, static_cast<char>(c)));
        // A first byte above 7Fh starts a multi-byte character, so the glyph cannot be an ASCII
        // control.
        ASSERT_GT(static_cast<unsigned char>(u[0]), 0x7F) << c;
    }
    EXPECT_EQ(cp862ToUtf8(std::string(1, '\x7f')), "⌂");
}

TEST(Cp862Conversion, HebrewLettersAndFrameGlyphs) {
    EXPECT_EQ(cp862ToUtf8("\x80\x9a"), "את");
    EXPECT_EQ(cp862ToUtf8("\xc9\xcd\xbb\xba\xc8\xbc"), "╔═╗║╚╝");
    EXPECT_EQ(cp862ToUtf8("\x18\x19"), "↑↓");
    // Characters code page 862 lacks become '?'; broken UTF-8 too.
    EXPECT_EQ(utf8ToCp862("aéb"), "a?b");
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(utf8ToCp862("a\xff"
                          "b"),
              "a?b");
    // The text ends straight after a lead byte: that gives one '?', with no follower there to
    // read.
    EXPECT_EQ(utf8ToCp862("a\xd7"), "a?");
    EXPECT_EQ(utf8ToCp862("\xd7"
                          "a\xd7\x90"),
              "?a\x80");  // a lead byte without its follower
    // A three-byte character missing its last byte gives one '?' for each of the two bytes
    // present, and the b after them is kept.
    EXPECT_EQ(utf8ToCp862("\xe2\x86"
                          "b"),
              "??b");
}

}  // namespace
}  // namespace zorvin
