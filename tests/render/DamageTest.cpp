// The damage tracker every display that paints cells shares: on the in-memory screen, exactly
// the cells that look different are reported (a character, an attribute, a point, the blink's
// half, the cursor), with their rows and the rectangle around them, and nothing when nothing
// changed; over many random rounds, drawing only what it reports leaves what a full redraw
// leaves.

#include "displays/render/Damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "displays/render/ScreenCells.h"
#include "screen/Screen.h"

namespace zorvin::test {
namespace {

using render::CellRect;
using render::ColumnSpan;
using render::Damage;
using render::kTextRows;
using Draws = Damage::Draws;

// 0-based cells, as the tracker counts them.
struct At {
    int col;
    int row;
    bool operator==(const At&) const = default;
};

// GoogleTest finds this by the argument's type when it prints a failed comparison, so it must stay
// in the same namespace as At.
void PrintTo(const At& at, std::ostream* os) {
    *os << "(" << at.col << "," << at.row << ")";
}

// The cells come out row by row and left to right, so lists compared with the result must be in
// that order.
std::vector<At> changedCells(const Damage& damage) {
    std::vector<At> out;
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < damage.columns(); ++c) {
            if (damage.changed(c, r)) {
                out.push_back({c, r});
            }
        }
    }
    return out;
}

// A screen of text with a blinking word on row 3, the cursor shown at column 5 of row 10
// (1-based), already shown once with the blink in its shown half.
struct Shown {
    // The constructor already does the first update, the one that reports everything. What a test
    // sees after its own update is therefore only its own change.
    explicit Shown(Draws draws) : damage(draws) {
        screen.setTextMode(80);
        for (int r = 1; r <= kTextRows; ++r) {
            for (int c = 1; c <= 80; ++c) {
                // 0x17 has the blink bit 0x80 clear, so the word below is the only text that
                // reacts to the blink's half.
                screen.setCell(c, r, static_cast<std::uint8_t>('a' + (c + r) % 26), 0x17);
            }
        }
        // The screen counts from 1 and the tracker from 0: columns 20 to 23 of row 3 are reported
        // as columns 19 to 22 of row 2.
        for (int c = 20; c <= 23; ++c) {
            screen.setCell(c, 3, 'B', 0x9E);
        }
        screen.gotoXY(5, 10);
        update(true);
    }
    void update(bool blinkShown) { damage.update(render::viewOf(screen, copy), blinkShown); }

    Screen screen;
    render::ScreenCopy copy;
    Damage damage;
};

struct ChangeCase {
    const char* name;
    // With BlinkAndCursor the blink's half and the cursor count as changes; with CellsOnly the
    // same steps report nothing.
    Draws draws;
    std::function<void(Screen&)> change;
    bool blinkShown;  // the blink's half at the second update
    // Listed row by row and left to right, as changedCells() returns them; the row spans worked
    // out in the test rely on this too.
    std::vector<At> cells;
    // Column, row, width and height of the smallest rectangle around the cells; empty when there
    // are none.
    CellRect bounds;
    // True only when the blink's half is the sole cause. A character changed in the same update
    // makes it false.
    bool blinkOnly;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class Changes : public ::testing::TestWithParam<ChangeCase> {};

// Three updates take part: the one in Shown's constructor, the one after the change, and a last
// one with nothing new.
TEST_P(Changes, ExactlyTheCellsThatLookDifferentAreReported) {
    const ChangeCase& tc = GetParam();
    Shown shown(tc.draws);
    ASSERT_TRUE(shown.damage.whole()) << "the first update draws everything";
    tc.change(shown.screen);
    shown.update(tc.blinkShown);
    EXPECT_FALSE(shown.damage.whole());
    EXPECT_EQ(changedCells(shown.damage), tc.cells);
    EXPECT_EQ(shown.damage.bounds(), tc.bounds);
    EXPECT_EQ(shown.damage.any(), !tc.cells.empty());
    EXPECT_EQ(shown.damage.blinkOnly(), tc.blinkOnly);
    for (int r = 0; r < kTextRows; ++r) {
        ColumnSpan want;
        for (const At& at : tc.cells) {
            if (at.row == r) {
                // The first cell met in a row sets the start and each later one moves the end.
                // Cells 2 and 69 of one row give the span 2 to 69, which also takes in the
                // unchanged cells between them, so a span alone does not say what changed.
                want.first = want.empty() ? at.col : want.first;
                want.last = at.col;
            }
        }
        EXPECT_EQ(shown.damage.row(r), want) << "row " << r;
    }
    // Once shown, the same screen is nothing new.
    shown.update(tc.blinkShown);
    // The tracker must have taken over the state of the last update, and its answers must be
    // cleared rather than carried on.
    EXPECT_TRUE(changedCells(shown.damage).empty());
    EXPECT_TRUE(shown.damage.bounds().empty());
    EXPECT_FALSE(shown.damage.blinkOnly());
}

const auto kNothing = [](Screen&) {};

// Moving the cursor has to report two cells, the one it left and the one it entered; hiding it
// reports just the one it left. Where the blinking word and a character at the bottom left change
// together, columns 0 to 22 and rows 2 to 24 give a rectangle of 23 by 23.
INSTANTIATE_TEST_SUITE_P(
    OneUpdate, Changes,
    ::testing::Values(
        ChangeCase{"nothing", Draws::BlinkAndCursor, kNothing, true, {}, {}, false},
        ChangeCase{"a character",
                   Draws::BlinkAndCursor,
                   [](Screen& s) { s.setChar(40, 12, '#'); },
                   true,
                   {{39, 11}},
                   {39, 11, 1, 1},
                   false},
        ChangeCase{"an attribute",
                   Draws::CellsOnly,
                   [](Screen& s) { s.setAttr(1, 1, 0x4F); },
                   true,
                   {{0, 0}},
                   {0, 0, 1, 1},
                   false},
        ChangeCase{"the same cell written again",
                   Draws::BlinkAndCursor,
                   [](Screen& s) { s.setCell(2, 2, s.charAt(2, 2), s.attrAt(2, 2)); },
                   true,
                   {},
                   {},
                   false},
        ChangeCase{"a point on a letter",
                   Draws::CellsOnly,
                   [](Screen& s) { s.setPoints(7, 25, CellPoints{{0xB8}}); },
                   true,
                   {{6, 24}},
                   {6, 24, 1, 1},
                   false},
        ChangeCase{"cells far apart",
                   Draws::CellsOnly,
                   [](Screen& s) {
                       // In tracker counts these are columns 2, 69 and 9 on rows 1 and 19, so the
                       // rectangle is 69 - 2 + 1 = 68 wide and 19 - 1 + 1 = 19 high.
                       s.setChar(3, 2, '#');
                       s.setChar(70, 2, '#');
                       s.setChar(10, 20, '#');
                   },
                   true,
                   {{2, 1}, {69, 1}, {9, 19}},
                   {2, 1, 68, 19},
                   false},
        ChangeCase{"the blink's half",
                   Draws::BlinkAndCursor,
                   kNothing,
                   false,
                   {{19, 2}, {20, 2}, {21, 2}, {22, 2}},
                   {19, 2, 4, 1},
                   true},
        ChangeCase{
            "the blink's half on a terminal", Draws::CellsOnly, kNothing, false, {}, {}, false},
        ChangeCase{"the blink's half and a character",
                   Draws::BlinkAndCursor,
                   [](Screen& s) { s.setChar(1, 25, '#'); },
                   false,
                   {{19, 2}, {20, 2}, {21, 2}, {22, 2}, {0, 24}},
                   {0, 2, 23, 23},
                   false},
        ChangeCase{"the cursor moving",
                   Draws::BlinkAndCursor,
                   [](Screen& s) { s.gotoXY(6, 11); },
                   true,
                   {{4, 9}, {5, 10}},
                   {4, 9, 2, 2},
                   false},
        ChangeCase{"the cursor hidden",
                   Draws::BlinkAndCursor,
                   [](Screen& s) { s.hideCursor(); },
                   true,
                   {{4, 9}},
                   {4, 9, 1, 1},
                   false},
        ChangeCase{"the cursor on a terminal",
                   Draws::CellsOnly,
                   [](Screen& s) { s.gotoXY(6, 11); },
                   true,
                   {},
                   {},
                   false}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so "the blink's half" becomes
        // the_blink_s_half. Two cases must not end up with the same name. The cast matters because
        // isalnum is undefined for negative char values.
        std::string name = p.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(Damage, ANewWidthOrInvalidateReportsTheWholeScreen) {
    for (Draws draws : {Draws::CellsOnly, Draws::BlinkAndCursor}) {
        Shown shown(draws);
        // Nothing on the screen has changed since the first update, so the full report can only
        // come from this call.
        shown.damage.invalidate();
        shown.update(true);
        EXPECT_TRUE(shown.damage.whole());
        EXPECT_EQ(shown.damage.bounds(), (CellRect{0, 0, 80, kTextRows}));
        EXPECT_EQ(changedCells(shown.damage).size(), 80u * kTextRows);

        // Cells remembered at 80 columns have no counterpart at 40, so everything counts as
        // changed once; the next update at the same width reports nothing again.
        shown.screen.setTextMode(40);
        shown.update(true);
        EXPECT_TRUE(shown.damage.whole());
        EXPECT_EQ(shown.damage.columns(), 40);
        EXPECT_EQ(shown.damage.bounds(), (CellRect{0, 0, 40, kTextRows}));
        shown.update(true);
        EXPECT_FALSE(shown.damage.any());
    }
}

// Random screens over hundreds of rounds: a picture that takes only the reported cells ends up
// as the screen itself, and only cells that changed are reported.
TEST(Damage, DrawingOnlyTheReportedCellsLeavesWhatAFullRedrawLeaves) {
    constexpr int kColumns = 80;
    constexpr auto kCells = static_cast<std::size_t>(kColumns) * kTextRows;
    std::mt19937 rng(20261222);
    // Few characters, attributes and points, so that a cell often changes back to its own.
    const auto cellOf = [&](unsigned kinds) {
        // Attributes are 0 to 2, so no cell blinks. Inside braces the two rng() calls run from
        // left to right, which keeps the sequence the same everywhere.
        return Cell{static_cast<std::uint8_t>('a' + rng() % kinds),
                    static_cast<std::uint8_t>(rng() % 3)};
    };
    const auto pointsOf = [&] {
        // About one cell in four carries a point, and it is one of just two codes.
        return rng() % 4 == 0 ? CellPoints{{static_cast<std::uint8_t>(0xB0 + rng() % 2)}}
                              : CellPoints{};
    };
    std::vector<Cell> now(kCells);
    std::vector<CellPoints> points(kCells);
    for (std::size_t i = 0; i < kCells; ++i) {
        now[i] = cellOf(4);
        points[i] = pointsOf();
    }
    // Built anew on every call, so each update sees the present contents of now and points.
    const auto view = [&] { return render::CellView{kColumns, now, 0, 0, false, points}; };
    Damage damage(Draws::CellsOnly);
    // Plays the part of a display: after this, it is written only where the tracker reports a
    // change.
    std::vector<Cell> picture(kCells);
    std::vector<CellPoints> pictured(kCells);
    // Copies the reported cells into the picture and returns how many there were, checking on the
    // way that each lies inside its row's span.
    const auto draw = [&] {
        int drawn = 0;
        for (int r = 0; r < kTextRows; ++r) {
            const ColumnSpan span = damage.row(r);
            for (int c = 0; c < kColumns; ++c) {
                const auto at = static_cast<std::size_t>(r * kColumns + c);
                if (damage.changed(c, r)) {
                    EXPECT_TRUE(c >= span.first && c <= span.last) << c << "," << r;
                    picture[at] = now[at];
                    pictured[at] = points[at];
                    ++drawn;
                }
            }
        }
        return drawn;
    };
    // This update must come before the rounds: it reports every cell and so fills the picture,
    // which later rounds only patch.
    damage.update(view());
    draw();
    ASSERT_EQ(picture, now) << "the first update draws everything";

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const std::vector<Cell> before = now;
        const std::vector<CellPoints> pointsBefore = points;
        // A few changed blocks of cells, as the program draws: boxes, rows, single cells.
        const int blocks = static_cast<int>(rng() % 6);
        // A round has 0 to 5 blocks of up to 5 rows by 30 columns, cut off at the screen's edge: a
        // block 30 wide from column 70 ends at column 79.
        for (int b = 0; b < blocks; ++b) {
            const int r0 = static_cast<int>(rng() % kTextRows);
            const int c0 = static_cast<int>(rng() % kColumns);
            const int h = 1 + static_cast<int>(rng() % 5);
            const int w = 1 + static_cast<int>(rng() % 30);
            for (int r = r0; r < std::min(kTextRows, r0 + h); ++r) {
                for (int c = c0; c < std::min(kColumns, c0 + w); ++c) {
                    const auto at = static_cast<std::size_t>(r * kColumns + c);
                    now[at] = cellOf(3);
                    points[at] = pointsOf();
                }
            }
        }
        int differing = 0;
        // Counted by comparing with the state before the round, not by counting writes: blocks may
        // overlap, and a write often puts back what was there.
        for (std::size_t i = 0; i < kCells; ++i) {
            differing += now[i] != before[i] || points[i] != pointsBefore[i] ? 1 : 0;
        }
        damage.update(view());
        // The count catches cells reported without need, and the comparisons below catch cells
        // that were missed. draw() has to run first, as it brings the picture up to date.
        EXPECT_EQ(draw(), differing) << "only the cells that changed are reported";
        ASSERT_EQ(picture, now);
        ASSERT_EQ(pictured, points);
        EXPECT_EQ(damage.any(), differing > 0);
    }
}

}  // namespace
}  // namespace zorvin::test
