#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/Menu.h"
#include "dialogs/YesNo.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

constexpr Attr kRed = 0x4F;
const std::string_view kEndPrompt = "(ל/כ)? םייסל הצור התא םאה"_cp;
const std::string_view kLeavePrompt = "(ל/כ) ?תאצל הצור התא םאה"_cp;
const std::string_view kReviewPrompt = "(ל/כ) ?בוש עטקב ןייעל ךנוצרב םאה"_cp;

class YesNoTest : public DialogTest {
  protected:
    bool ask(std::string_view prompt) { return askYesNo(console, prompt, yesKeys(), noKeys()); }

    // The box frame and its blank red inside, columns 5 to W-5 of rows 10-13, as shown while
    // the prompt waits; cells holding the prompt text are left to the caller.
    void expectFrame(const Picture& p) {
        const int right = screen.width() - 5;
        EXPECT_EQ(p.ch(5, 10), kTopLeft);
        EXPECT_EQ(p.ch(right, 10), kTopRight);
        EXPECT_EQ(p.ch(5, 13), kBottomLeft);
        EXPECT_EQ(p.ch(right, 13), kBottomRight);
        for (int c = 6; c < right; ++c) {
            EXPECT_EQ(p.ch(c, 10), kHorizontal) << c;
            EXPECT_EQ(p.ch(c, 13), kHorizontal) << c;
        }
        for (int r = 11; r <= 12; ++r) {
            EXPECT_EQ(p.ch(5, r), kVertical);
            EXPECT_EQ(p.ch(right, r), kVertical);
            for (int c = 5; c <= right; ++c) {
                EXPECT_EQ(p.attr(c, r), kRed) << c << "," << r;
            }
        }
    }

    // Every cell outside the box is as it was.
    void expectOutsideUntouched(const Picture& p) {
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= screen.width(); ++c) {
                const bool inBox = r >= 10 && r <= 13 && c >= 5 && c <= screen.width() - 5;
                if (!inBox) {
                    ASSERT_EQ(p.ch(c, r), before.ch(c, r)) << c << "," << r;
                    ASSERT_EQ(p.attr(c, r), before.attr(c, r)) << c << "," << r;
                }
            }
        }
    }

    // Row r of the inside holds text on columns first..last and blanks elsewhere.
    void expectInsideRow(const Picture& p, int row, std::string_view text, int first) {
        const int last = first + static_cast<int>(text.size()) - 1;
        EXPECT_EQ(p.text(row, first, last), text) << "row " << row;
        for (int c = 6; c <= screen.width() - 6; ++c) {
            if (c < first || c > last) {
                EXPECT_EQ(p.ch(c, row), ' ') << c << "," << row;
            }
        }
    }
};

struct PromptCase {
    const char* name;
    int width;
    std::string_view prompt;
    int firstCol;
};

TEST_F(YesNoTest, PromptStandsCentredOnTheFirstInsideRow) {
    const PromptCase cases[] = {
        {"menu prompt, 80 columns", 80, kEndPrompt, 27},        // columns 27-51
        {"exercise prompt, 80 columns", 80, kLeavePrompt, 27},  // columns 27-50
        {"review prompt, 80 columns", 80, kReviewPrompt, 23},
        {"menu prompt, 40 columns", 40, kEndPrompt, 7},  // columns 7-31
        {"exercise prompt, 40 columns", 40, kLeavePrompt, 7},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        platform.photos.clear();
        useMode(tc.width);
        platform.type({'f'});
        ASSERT_TRUE(ask(tc.prompt));
        const Picture& p = atKey(0);
        expectFrame(p);
        expectInsideRow(p, 11, tc.prompt, tc.firstCol);
        expectInsideRow(p, 12, "", 0);
        expectOutsideUntouched(p);
        EXPECT_EQ(Picture::of(screen), before);
    }
}

// 32 characters do not fit the 27 that a 40-column inside row holds: the sentence takes both
// inside rows, its reading start (the right part of the stored text) on the upper one.
TEST_F(YesNoTest, LongPromptTakesBothRowsIn40Columns) {
    useMode(40);
    platform.type({'K'});
    ASSERT_FALSE(ask(kReviewPrompt));
    ASSERT_EQ(kReviewPrompt.size(), 32u);
    ASSERT_EQ(kReviewPrompt[15], ' ');
    const std::string_view upper = kReviewPrompt.substr(16);  // 16 characters
    const std::string_view lower = kReviewPrompt.substr(0, 15);
    const Picture& p = atKey(0);
    expectFrame(p);
    expectInsideRow(p, 11, upper, 11);  // columns 11-26
    expectInsideRow(p, 12, lower, 12);  // columns 12-26
    expectOutsideUntouched(p);
    EXPECT_EQ(Picture::of(screen), before);
}

TEST_F(YesNoTest, PromptWithoutABlankToSplitAtIsCutInsideTheBox) {
    useMode(40);
    const std::string prompt(40, 'x');
    platform.type({'k'});
    ASSERT_FALSE(ask(prompt));
    const Picture& p = atKey(0);
    expectFrame(p);
    expectInsideRow(p, 11, std::string(27, 'x'), 6);  // up to the third cell from the edge
    expectOutsideUntouched(p);
}

struct AnswerCase {
    const char* name;
    std::vector<int> keys;
    bool yes;
};

TEST_F(YesNoTest, OnlyKeysOfTheTwoSetsAnswer) {
    const AnswerCase cases[] = {
        {"x, Enter and Esc are ignored", {'x', kEnter, kEsc, 'f'}, true},
        {"F", {'F'}, true},
        {"kaf", {139}, true},
        {"K", {'K'}, false},
        {"k", {'k'}, false},
        {"lamed", {140}, false},
        {"Left arrow is 0 then K", {0, scan::kLeft}, false},
        {"scan code 102", {0, 102}, true},
        {"scan code 107", {0, 107}, false},
        {"scan code 139", {0, 139}, true},
        {"scan code 140", {0, 140}, false},
        {"Up arrow and F1 are ignored", {0, scan::kUp, 0, scan::kF1, 'F'}, true},
        {"code 256 + 70 is not F", {256 + 70, 'k'}, false},
    };
    for (const int width : {80, 40}) {
        for (const auto& tc : cases) {
            SCOPED_TRACE(testing::Message() << tc.name << ", " << width << " columns");
            useMode(width);
            platform.keys.assign(tc.keys.begin(), tc.keys.end());
            platform.keysRead.clear();
            EXPECT_EQ(ask(kLeavePrompt), tc.yes);
            EXPECT_EQ(platform.keysRead, tc.keys);
            // Columns 5 to W-3 of rows 10-15 (box and margin), and so the whole screen.
            EXPECT_EQ(Picture::of(screen), before);
            // The prompt's inside stays current, in its colour.
            EXPECT_EQ(screen.windowLeft(), 6);
            EXPECT_EQ(screen.windowRight(), width - 6);
            EXPECT_EQ(screen.windowTop(), 11);
            EXPECT_EQ(screen.windowBottom(), 12);
            EXPECT_EQ(screen.currentAttr, kRed);
        }
    }
}

TEST(CharSetTest, MembersAreTheLowByteOfEachCode) {
    const CharSet set{70, 256 + 75};
    EXPECT_TRUE(set.contains(70));
    EXPECT_TRUE(set.contains(75));
    EXPECT_FALSE(set.contains(102));
    EXPECT_FALSE(set.contains(-1));
    EXPECT_FALSE(set.contains(256 + 70));
}

TEST(CharSetTest, MenuAsksItsOwnQuestion) {
    EXPECT_EQ(menuEndPrompt(), kEndPrompt);
}

}  // namespace
}  // namespace zorvin::test
