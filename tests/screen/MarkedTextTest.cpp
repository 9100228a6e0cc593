// The one walk over marked texts, as the line writer and the passage pane read them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen/MarkedText.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

std::string kindName(MarkedPiece::Kind k) {
    switch (k) {
        case MarkedPiece::Kind::Char:
            return "";
        case MarkedPiece::Kind::Emphasis:
            return "E";
        case MarkedPiece::Kind::Plain:
            return "P";
        case MarkedPiece::Kind::WordStart:
            return "S";
        case MarkedPiece::Kind::WordEnd:
            return "W";
        case MarkedPiece::Kind::Tag:
            return "T";
        case MarkedPiece::Kind::Closer:
            return "C";
    }
    return "?";
}

// The pieces in walk order: a character as itself, a mark as <kind position>.
std::string pieces(std::string_view text, Markup markup, int low = 1) {
    std::string out;
    walkMarked(
        text, markup,
        [&](const MarkedPiece& p) {
            if (p.kind == MarkedPiece::Kind::Char) {
                out.push_back(static_cast<char>(p.ch));
            } else {
                out += "<" + kindName(p.kind) + std::to_string(p.pos) + ">";
            }
        },
        low);
    return out;
}

struct Case {
    const char* text;
    const char* writer;
    int writerWidth;
    const char* passage;
    int passageWidth;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << '"' << c.text << '"';
}

class MarkedWalk : public ::testing::TestWithParam<Case> {};

TEST_P(MarkedWalk, ReadsEveryMarkFromTheEnd) {
    const Case& c = GetParam();
    EXPECT_EQ(pieces(c.text, Markup::Writer), c.writer);
    EXPECT_EQ(markedWidth(c.text, Markup::Writer), c.writerWidth);
    EXPECT_EQ(pieces(c.text, Markup::Passage), c.passage);
    EXPECT_EQ(markedWidth(c.text, Markup::Passage), c.passageWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MarkedWalk,
    ::testing::Values(
        Case{"", "", 0, "", 0}, Case{"abc", "cba", 3, "cba", 3},
        Case{"AB|CD~EF", "FE<E6>DC<P3>BA", 6, "FE~DC|BA", 8},
        Case{"x{word12}y", "y<W9>drow<S2>x", 6, "y<W9>drow<S2>x", 6},
        Case{"{12}", "<W4><S1>", 0, "<W4><S1>", 0},
        // The writer passes over the character left of "}" untested; the pane only digits.
        Case{"ab}c", "c<W3>a", 2, "c<W3>ba", 3},
        Case{"P2 []REGION[1] P1", "1P ]1[NOIGER][ 2P", 17, "1P <T14>NOIGER<C5> 2P", 12},
        Case{"A {TERM7} B", "B <W9>MRET<S3> A", 8, "B <W9>MRET<S3> A", 8},
        // In the pane a "]" after a letter hides that letter: a closer.
        Case{"~a|b]", "]b<P3>a<E1>", 3, "<C5>|a~", 3}));

TEST(MarkedWalk, StopsAtTheLowPositionButReadsAMarkThatStartsAboveIt) {
    EXPECT_EQ(pieces("abc[12]de", Markup::Passage, 4), "ed<T7>");
    EXPECT_EQ(pieces("abc[12]de", Markup::Passage, 8), "ed");
}

TEST(MarkedText, GapTags) {
    EXPECT_EQ(gapTag(1), "[1]");
    EXPECT_EQ(gapTag(50), "[50]");
}

}  // namespace
}  // namespace zorvin::test
