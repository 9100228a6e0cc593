#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/Menu.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

constexpr Attr kBox = 0x1E;
constexpr Attr kItem = 0x1B;  // unlike the chooser's, so that the bar's leftovers show
constexpr Attr kBar = 0x70;
constexpr std::uint8_t kUpMark = 24;
constexpr std::uint8_t kDownMark = 25;
const std::string_view kTitle = " עטק רחב "_cp;
const std::string_view kFooter = "Esc - האיצי   הריחבל  Enter -ו ↑↓ םיציחב שמתשה "_cp;
const MenuStyle kStyle{kTitle, kFooter, kBox, kItem, kBar};

// Item n: texts of several lengths, so that a scrolled row shows any leftover of the last one.
std::string itemText(int n) {
    return "Passage " + std::to_string(n) + std::string(n % 4, '*');
}

class MenuTest : public DialogTest {
  protected:
    int run(int count, std::vector<int> keys) {
        texts.clear();
        for (int n = 1; n <= count; ++n) {
            texts.push_back(itemText(n));
        }
        items.assign(texts.begin(), texts.end());
        platform.keys.assign(keys.begin(), keys.end());
        return runMenu(console, cornerXY(2, 7), cornerXY(78, 10), items, count, kStyle);
    }

    // A list row, columns 3-77: the item's text ending on column 73, blank elsewhere.
    static void expectListRow(const Picture& p, int row, std::string_view text) {
        const int first = 74 - static_cast<int>(text.size());
        EXPECT_EQ(p.text(row, first, 73), text) << "row " << row;
        for (int c = 3; c <= 77; ++c) {
            if (c < first || c > 73) {
                EXPECT_EQ(p.ch(c, row), ' ') << c << "," << row;
            }
        }
    }

    // The rows of the list that carry the bar attribute anywhere.
    static std::vector<int> barRows(const Picture& p) {
        std::vector<int> rows;
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= p.width; ++c) {
                if (p.attr(c, r) == kBar) {
                    rows.push_back(r);
                    break;
                }
            }
        }
        return rows;
    }

    // The bar covers columns 3-76 of row, and nothing else of it.
    static void expectBarOn(const Picture& p, int row) {
        EXPECT_EQ(barRows(p), std::vector<int>{row});
        for (int c = 1; c <= p.width; ++c) {
            EXPECT_EQ(p.attr(c, row) == kBar, c >= 3 && c <= 76) << c;
        }
    }

    // Cells outside the box, columns 2-78 of rows top..bottom, are as they were.
    void expectOutsideUntouched(const Picture& p, int top, int bottom) {
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= p.width; ++c) {
                if (r < top || r > bottom || c < 2 || c > 78) {
                    ASSERT_EQ(p.ch(c, r), before.ch(c, r)) << c << "," << r;
                    ASSERT_EQ(p.attr(c, r), before.attr(c, r)) << c << "," << r;
                }
            }
        }
    }

    std::vector<std::string> texts;
    std::vector<std::string_view> items;
};

TEST_F(MenuTest, ThreeItemsFillRowsSevenToThirteen) {
    ASSERT_EQ(run(3, {kEnter}), 1);
    const Picture& p = atKey(0);
    EXPECT_EQ(p.ch(2, 7), kTopLeft);
    EXPECT_EQ(p.ch(78, 7), kTopRight);
    EXPECT_EQ(p.ch(2, 13), kBottomLeft);
    EXPECT_EQ(p.ch(78, 13), kBottomRight);
    for (int r = 8; r <= 12; ++r) {
        EXPECT_EQ(p.ch(2, r), kVertical);
        EXPECT_EQ(p.ch(78, r), kVertical);
    }
    // Title right-aligned five cells left of the top-right corner, footer centred.
    EXPECT_EQ(p.text(7, 65, 73), kTitle);
    EXPECT_EQ(p.text(7, 74, 77), std::string(4, static_cast<char>(kHorizontal)));
    EXPECT_EQ(p.text(13, 16, 62), kFooter);
    EXPECT_EQ(p.ch(15, 13), kHorizontal);
    EXPECT_EQ(p.ch(63, 13), kHorizontal);
    expectListRow(p, 8, "");
    expectListRow(p, 9, itemText(1));
    expectListRow(p, 10, itemText(2));
    expectListRow(p, 11, itemText(3));
    expectListRow(p, 12, "");
    expectBarOn(p, 9);
    // Item texts are drawn in the item colour, the rest of the inside in the box colour.
    EXPECT_EQ(p.attr(73, 10), kItem);
    EXPECT_EQ(p.attr(40, 10), kBox);
    EXPECT_EQ(p.attr(77, 9), kBox);
    expectOutsideUntouched(p, 7, 13);
}

struct KeyCase {
    const char* name;
    int count;
    std::vector<int> keys;
    int result;
    int barRow;  // where the bar stood at the last key read
};

TEST_F(MenuTest, KeysMoveTheBarAndChoose) {
    const KeyCase cases[] = {
        {"Enter on the first item", 3, {kEnter}, 1, 9},
        {"Down, Enter", 3, {0, scan::kDown, kEnter}, 2, 10},
        {"Up on item 1 wraps to the last", 3, {0, scan::kUp, kEnter}, 3, 11},
        {"Down on the last wraps to item 1",
         3,
         {0, scan::kDown, 0, scan::kDown, 0, scan::kDown, kEnter},
         1,
         9},
        {"one item: Up and Down stay", 1, {0, scan::kUp, 0, scan::kDown, kEnter}, 1, 9},
        {"extended 13 is no Enter", 3, {0, kEnter, 0, scan::kDown, kEnter}, 2, 10},
        {"extended 27 asks nothing", 3, {0, kEsc, 'f', kEnter}, 1, 9},
        {"other keys do nothing", 3, {'x', ' ', 0, scan::kF1, 0, scan::kRight, kEnter}, 1, 9},
        {"Esc, keys of neither set, then no", 3, {kEsc, 'x', kEnter, kEsc, 'K', kEnter}, 1, 9},
        {"Esc, lamed, Down", 3, {0, scan::kDown, kEsc, 140, 0, scan::kDown, kEnter}, 3, 11},
        {"Esc, Left arrow answers no", 3, {kEsc, 0, scan::kLeft, kEnter}, 1, 9},
        {"Esc, f", 3, {kEsc, 'f'}, 0, 0},
        {"Esc, F", 3, {0, scan::kDown, kEsc, 'F'}, 0, 0},
        {"Esc, kaf", 3, {kEsc, 139}, 0, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        useMode(80);
        platform.photos.clear();
        platform.keysRead.clear();
        EXPECT_EQ(run(tc.count, tc.keys), tc.result);
        EXPECT_EQ(platform.keysRead, tc.keys);
        if (tc.barRow > 0) {
            expectBarOn(platform.photos.back(), tc.barRow);
        }
    }
}

TEST_F(MenuTest, EscThenNoLeavesNoTrace) {
    // Reads: 0 80 | Esc | k (prompt open) | 0 80 | Enter
    ASSERT_EQ(run(3, {0, scan::kDown, kEsc, 'k', 0, scan::kDown, kEnter}), 3);
    const Picture& beforeEsc = atKey(2);
    const Picture& prompt = atKey(3);
    const Picture& afterPrompt = atKey(4);
    const Picture& last = atKey(6);
    EXPECT_EQ(prompt.ch(5, 10), kTopLeft);
    EXPECT_EQ(prompt.ch(75, 13), kBottomRight);
    EXPECT_EQ(afterPrompt, beforeEsc);
    expectBarOn(last, 11);
    // The old row keeps its characters; its whole stretch is back in the item colour.
    EXPECT_EQ(last.text(10, 1, 80), beforeEsc.text(10, 1, 80));
    for (int c = 3; c <= 76; ++c) {
        EXPECT_EQ(last.attr(c, 10), kItem) << c;
    }
    EXPECT_EQ(last.attr(77, 10), kBox);
}

TEST_F(MenuTest, EscThenYesEndsWithTheBoxStillShown) {
    ASSERT_EQ(run(3, {kEsc, 'f'}), 0);
    const Picture& menu = atKey(0);
    // The prompt's cells are put back; the menu stays for the caller to draw over.
    EXPECT_EQ(Picture::of(screen), menu);
    EXPECT_EQ(screen.windowLeft(), 6);
    EXPECT_EQ(screen.windowTop(), 11);
    EXPECT_EQ(screen.windowRight(), 74);
    EXPECT_EQ(screen.windowBottom(), 12);
}

TEST_F(MenuTest, ListWindowIsCurrentAfterEnter) {
    ASSERT_EQ(run(3, {kEnter}), 1);
    EXPECT_EQ(screen.windowLeft(), 4);
    EXPECT_EQ(screen.windowTop(), 9);
    EXPECT_EQ(screen.windowRight(), 77);
    EXPECT_EQ(screen.windowBottom(), 12);
}

TEST_F(MenuTest, LongItemIsCutAtTheListsLeftEdge) {
    texts = {std::string(60, 'y') + std::string(20, 'x'), "short"};
    items.assign(texts.begin(), texts.end());
    platform.type({kEnter});
    ASSERT_EQ(runMenu(console, cornerXY(2, 7), cornerXY(78, 10), items, 2, kStyle), 1);
    const Picture& p = atKey(0);
    // The last 70 characters stand on columns 4-73; column 3 stays blank, the frame whole.
    EXPECT_EQ(p.text(9, 4, 73), std::string_view(texts[0]).substr(10));
    EXPECT_EQ(p.ch(3, 9), ' ');
    EXPECT_EQ(p.ch(2, 9), kVertical);
    expectBarOn(p, 9);
    expectOutsideUntouched(p, 7, 14);
}

struct ScrollCase {
    const char* name;
    int count;
    std::vector<int> keys;
    int result;
    int firstShown;  // the item on the list's first row at the last key read
    int barRow;
};

std::vector<int> repeat(std::vector<int> key, int times, std::vector<int> then = {kEnter}) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), key.begin(), key.end());
    }
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

const std::vector<int> kDownKey{0, scan::kDown};
const std::vector<int> kUpKey{0, scan::kUp};

// The box from row 7 holds 15 items down to row 25; a longer list scrolls with the bar.
TEST_F(MenuTest, LongListScrollsWithTheBar) {
    const ScrollCase cases[] = {
        {"15 items fit", 15, repeat(kDownKey, 14), 15, 1, 23},
        {"15 items wrap", 15, repeat(kUpKey, 1), 15, 1, 23},
        {"16 items, first page", 16, {kEnter}, 1, 1, 9},
        {"16 items, Up wraps to the end", 16, repeat(kUpKey, 1), 16, 2, 23},
        {"50 items, first page", 50, {kEnter}, 1, 1, 9},
        {"50 items, bar at the bottom row", 50, repeat(kDownKey, 14), 15, 1, 23},
        {"50 items, one row scrolled", 50, repeat(kDownKey, 15), 16, 2, 23},
        {"50 items, Up wraps to the end", 50, repeat(kUpKey, 1), 50, 36, 23},
        {"50 items, Down wraps to the start", 50, repeat(kUpKey, 1, {0, scan::kDown, kEnter}), 1, 1,
         9},
        {"50 items, back up scrolls back", 50, repeat(kUpKey, 16), 35, 35, 9},
        {"50 items, down and back", 50, repeat(kDownKey, 20, repeat(kUpKey, 20)), 1, 1, 9},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        useMode(80);
        platform.photos.clear();
        ASSERT_EQ(run(tc.count, tc.keys), tc.result);
        const Picture& p = platform.photos.back();
        EXPECT_EQ(p.ch(2, 7), kTopLeft);
        EXPECT_EQ(p.ch(2, 25), kBottomLeft);
        EXPECT_EQ(p.ch(78, 25), kBottomRight);
        EXPECT_EQ(p.text(25, 16, 62), kFooter);
        for (int row = 1; row <= 15; ++row) {
            expectListRow(p, 8 + row, itemText(tc.firstShown + row - 1));
        }
        expectBarOn(p, tc.barRow);
        // Marks on the blank rows when items lie above or below the shown part.
        const bool above = tc.firstShown > 1;
        const bool below = tc.firstShown + 14 < tc.count;
        expectListRow(p, 8, above ? std::string(1, static_cast<char>(kUpMark)) : "");
        expectListRow(p, 24, below ? std::string(1, static_cast<char>(kDownMark)) : "");
        expectOutsideUntouched(p, 7, 25);
    }
}

TEST_F(MenuTest, PromptOverAScrolledListComesBackWhole) {
    const auto keys = repeat(kUpKey, 1, {kEsc, 'k', 0, scan::kUp, kEnter});
    ASSERT_EQ(run(50, keys), 49);
    const Picture& last = platform.photos.back();
    for (int row = 1; row <= 15; ++row) {
        expectListRow(last, 8 + row, itemText(35 + row));
    }
    expectBarOn(last, 22);
}

}  // namespace
}  // namespace zorvin::test
