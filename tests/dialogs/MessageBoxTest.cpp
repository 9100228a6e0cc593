#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/MessageBox.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

constexpr Attr kFrame = 0x1E;  // the callers pass 74h; another colour shows which cells are whose
constexpr Attr kBody = 0x74;
constexpr Attr kBand = 0x10;
const std::string_view kFooter = "  ךישמהל ידכ שקמ לכ שקה  "_cp;

class MessageBoxTest : public DialogTest {
  protected:
    void show(std::string_view title, std::string_view body, std::deque<int> keys = {'x'}) {
        platform.keys = std::move(keys);
        platform.keysRead.clear();
        platform.photos.clear();
        showMessage(console, title, body, kFrame);
    }

    int right() const { return screen.width() - 5; }

    // The box from row 16 to row bottom, in its frame colour; its inside rows are left to the
    // caller. Beside it: the old row 16 on row 16, the blue band below, and the old rows from
    // row 17 on pushed down under the box.
    void expectBoxOverPushedScreen(const Picture& p, int bottom) {
        EXPECT_EQ(p.ch(5, 16), kTopLeft);
        EXPECT_EQ(p.ch(right(), 16), kTopRight);
        EXPECT_EQ(p.ch(5, bottom), kBottomLeft);
        EXPECT_EQ(p.ch(right(), bottom), kBottomRight);
        for (int r = 17; r < bottom; ++r) {
            EXPECT_EQ(p.ch(5, r), kVertical);
            EXPECT_EQ(p.ch(right(), r), kVertical);
        }
        for (int r = 1; r <= 15; ++r) {
            EXPECT_TRUE(p.sameRow(before, r, r)) << "row " << r;
        }
        const int w = screen.width();
        for (int c = 1; c <= w; ++c) {
            if (c < 5 || c > right()) {
                EXPECT_EQ(p.ch(c, 16), before.ch(c, 16)) << c;
                EXPECT_EQ(p.attr(c, 16), before.attr(c, 16)) << c;
                for (int r = 17; r <= bottom; ++r) {
                    EXPECT_EQ(p.ch(c, r), ' ') << c << "," << r;
                    EXPECT_EQ(p.attr(c, r), kBand) << c << "," << r;
                }
            }
        }
        for (int r = bottom + 1; r <= Screen::kRows; ++r) {
            EXPECT_TRUE(p.sameRow(before, r, r - (bottom - 16))) << "row " << r;
        }
    }

    // An inside row: text in the body colour ending on column W-9, blanks in the frame colour
    // elsewhere.
    void expectInsideRow(const Picture& p, int row, std::string_view text) {
        const int last = screen.width() - 9;
        const int first = last - static_cast<int>(text.size()) + 1;
        EXPECT_EQ(p.text(row, first, last), text) << "row " << row;
        for (int c = 6; c <= right() - 1; ++c) {
            const bool inText = c >= first && c <= last;
            if (!inText) {
                EXPECT_EQ(p.ch(c, row), ' ') << c << "," << row;
            }
            EXPECT_EQ(p.attr(c, row), inText ? kBody : kFrame) << c << "," << row;
        }
    }
};

struct LayoutCase {
    int width;
    int footerFirst;  // the footer's first column on row 18
};

TEST_F(MessageBoxTest, OneRowBoxOverRowsSixteenToEighteen) {
    for (const LayoutCase tc : {LayoutCase{80, 27}, LayoutCase{40, 7}}) {
        SCOPED_TRACE(tc.width);
        useMode(tc.width);
        // The widest body that fits: 66 characters in 80 columns, 26 in 40.
        std::string body;
        for (int i = 0; i < tc.width - 14; ++i) {
            body.push_back(static_cast<char>('A' + i % 26));
        }
        show("Title", body);
        ASSERT_EQ(platform.photos.size(), 1u);
        const Picture& p = atKey(0);
        expectBoxOverPushedScreen(p, 18);
        expectInsideRow(p, 17, body);
        EXPECT_EQ(p.ch(6, 17), 'A');  // column 6 to column W-9 (71 in 80 columns)
        // Title right-aligned, its last character five cells left of the top-right corner.
        EXPECT_EQ(p.text(16, right() - 9, right() - 5), "Title");
        EXPECT_EQ(p.ch(right() - 4, 16), kHorizontal);
        EXPECT_EQ(p.ch(right() - 10, 16), kHorizontal);
        EXPECT_EQ(p.text(18, tc.footerFirst, tc.footerFirst + 24), kFooter);
        EXPECT_EQ(p.ch(tc.footerFirst - 1, 18), kHorizontal);
        EXPECT_EQ(p.ch(tc.footerFirst + 25, 18), kHorizontal);
        // Rows 14-25 come back exactly; the rows above were never touched.
        EXPECT_EQ(Picture::of(screen), before);
        EXPECT_EQ(screen.currentAttr, kFrame);
    }
}

TEST_F(MessageBoxTest, EmptyTitleAndBodyLeaveBorderAndRowWhole) {
    show("", "");
    const Picture& p = atKey(0);
    for (int c = 6; c < right(); ++c) {
        EXPECT_EQ(p.ch(c, 16), kHorizontal) << c;
    }
    expectInsideRow(p, 17, "");
    EXPECT_EQ(Picture::of(screen), before);
}

TEST_F(MessageBoxTest, LongBodyIsCutAtTheInside) {
    const std::string body = std::string(20, 'y') + std::string(70, 'z');
    show("", body);
    const Picture& p = atKey(0);
    EXPECT_EQ(p.ch(5, 17), kVertical);
    EXPECT_EQ(p.text(17, 6, 71), std::string(66, 'z'));
}

TEST_F(MessageBoxTest, ReadsOneCodeAndLeavesTheScanCodeWaiting) {
    const std::vector<int> extended[] = {{0, scan::kUp}, {0, kEnter}, {0, kEsc}};
    for (const auto& key : extended) {
        useMode(80);
        show("", "body", {key[0], key[1]});
        EXPECT_EQ(platform.keysRead, std::vector<int>{0});
        EXPECT_EQ(platform.keys, std::deque<int>{key[1]});
        EXPECT_EQ(Picture::of(screen), before);
    }
}

struct LinesCase {
    const char* name;
    std::string body;
    std::vector<std::string> rows;  // the inside rows from the top
};

// A body of several lines gets a taller box: one inside row per line, the first line (last in
// storage) on top, the lower screen pushed down as far as the box reaches.
TEST_F(MessageBoxTest, BodyLinesTakeOneRowEach) {
    const LinesCase cases[] = {
        {"two lines", "second  #first", {"first", "second  "}},
        {"three lines", "C2#C1#G", {"G", "C1", "C2"}},
        {"empty first line", "tail#", {"", "tail"}},
        {"eight lines", "8#7#6#5#4#3#2#1", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"ten lines share the last row",
         "j#i#h#g#f#e#d#c#b#a",
         {"a", "b", "c", "d", "e", "f", "g", "j i h"}},
    };
    for (const int width : {80, 40}) {
        for (const auto& tc : cases) {
            SCOPED_TRACE(testing::Message() << tc.name << ", " << width << " columns");
            useMode(width);
            show("T", tc.body);
            const Picture& p = atKey(0);
            const int bottom = 17 + static_cast<int>(tc.rows.size());
            expectBoxOverPushedScreen(p, bottom);
            for (std::size_t i = 0; i < tc.rows.size(); ++i) {
                expectInsideRow(p, 17 + static_cast<int>(i), tc.rows[i]);
            }
            EXPECT_EQ(p.text(bottom, width == 80 ? 27 : 7, width == 80 ? 51 : 31), kFooter);
            EXPECT_EQ(Picture::of(screen), before);
        }
    }
}

}  // namespace
}  // namespace zorvin::test
