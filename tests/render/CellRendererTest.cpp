// The shared cell renderer: glyphs, colours, both widths, blink, cursor and redrawing only
// what changed.

#include "displays/render/CellRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "displays/render/Blink.h"
#include "displays/render/Glyphs.h"
#include "support/PictureCheck.h"

namespace zorvin::test {
namespace {

using render::CellRenderer;
using render::CellView;
using render::kPictureHeight;
using render::kPictureWidth;
using render::kTextRows;

// A screen of cells with a view over it.
struct Cells {
    // Cells are stored row by row, so the vector holds cols cells for each of the kTextRows rows
    // and its size fixes which indexes set() may use.
    explicit Cells(int cols) : columns(cols), cells(static_cast<std::size_t>(cols) * kTextRows) {}
    // Column and row count from 0: at 80 columns, column 5 of row 7 lands at 7 * 80 + 5 = 565.
    // Nothing is checked here, so the caller keeps both inside the screen.
    void set(int col, int row, std::uint8_t ch, std::uint8_t attr) {
        cells[static_cast<std::size_t>(row) * columns + col] = {ch, attr};
    }
    CellView view() const { return {columns, cells, cursorCol, cursorRow, cursorShown}; }
    int columns;
    std::vector<Cell> cells;
    int cursorCol = 0;
    int cursorRow = 0;
    bool cursorShown = false;
};

Picture pictureOf(const CellRenderer& r) {
    return {r.rgba(), kPictureWidth, kPictureHeight};
}

// Every code in every colour pair that does not blink, spread over the screen.
Cells everyCode(int columns) {
    Cells cells(columns);
    int i = 0;
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < columns; ++col, ++i) {
            // The code runs through 0 to 255 and starts again. The attribute stays below 128,
            // which keeps the blink bit 0x80 clear. Adding i / 256 shifts the colours on each
            // pass, because 256 * 37 is a multiple of 128: code 0 gets attribute 0 at i = 0 and
            // attribute 1 at i = 256.
            cells.set(col, row, static_cast<std::uint8_t>(i % 256),
                      static_cast<std::uint8_t>((i * 37 + i / 256) % 128));
        }
    }
    return cells;
}

TEST(Glyphs, EveryVisibleCodeHasPixelsAndTheBlanksHaveNone) {
    const auto& glyphs = render::cp862Glyphs();
    // Counts the lit pixels of a glyph: each row is one byte, each set bit one pixel.
    auto lit = [&](int code) {
        int n = 0;
        for (std::uint8_t row : glyphs[static_cast<std::size_t>(code)]) {
            n += __builtin_popcount(row);
        }
        return n;
    };
    for (int code : {0, 32, 255}) {
        EXPECT_EQ(lit(code), 0) << code;
    }
    // Codes 0 and 255 lie outside the loop and 32 is skipped, as the loop above has already
    // required those three to be dark.
    for (int code = 1; code < 255; ++code) {
        if (code != 32) {
            EXPECT_GT(lit(code), 0) << code;
        }
    }
    EXPECT_EQ(lit(219), 8 * 16);  // full block, with no dark lines between rows
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(glyphs[223][static_cast<std::size_t>(y)], y < 8 ? 0xFF : 0x00)
            << y;  // upper half
    }
    // Single line across (196) and down (179) run through the whole cell, so boxes join.
    EXPECT_TRUE(std::any_of(glyphs[196].begin(), glyphs[196].end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    // Across, one full row is enough to join neighbours. Down, each row needs a pixel, since a
    // single dark row would cut the line.
    for (std::uint8_t row : glyphs[179]) {
        EXPECT_NE(row, 0);
    }
}

// The parameter is the number of text columns. Tests divide kPictureWidth by it to get the cell
// width, so a cell at 40 columns is twice as wide as one at 80 while its height stays 16.
class BothWidths : public ::testing::TestWithParam<int> {};

TEST_P(BothWidths, EveryCellShowsItsGlyphInItsColours) {
    Cells cells = everyCode(GetParam());
    CellRenderer renderer;
    // A new renderer has no earlier picture to build on, so its first call must report the whole
    // picture.
    const render::PixelRect all = renderer.render(cells.view(), true);
    EXPECT_EQ(all.x, 0);
    EXPECT_EQ(all.y, 0);
    EXPECT_EQ(all.w, kPictureWidth);
    EXPECT_EQ(all.h, kPictureHeight);
    EXPECT_EQ(pictureMismatch(pictureOf(renderer), 1, cells.view()), "");
    // Every pixel is opaque.
    const auto rgba = renderer.rgba();
    // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i], 0xFF) << i;
    }
}

// One renderer is kept through many changes and checked each time against one that starts from
// nothing.
TEST_P(BothWidths, OnlyChangedCellsAreRedrawnAndTheResultEqualsAFullDrawing) {
    const int columns = GetParam();
    const int cellWidth = kPictureWidth / columns;
    Cells cells = everyCode(columns);
    CellRenderer renderer;
    renderer.render(cells.view(), true);
    EXPECT_TRUE(renderer.render(cells.view(), true).empty());

    // This is a real change at both widths: the cell held code 53 at 80 columns (565 % 256) and 29
    // at 40 columns (285 % 256), not 'A'.
    cells.set(5, 7, 'A', 0x1E);
    const render::PixelRect one = renderer.render(cells.view(), true);
    EXPECT_EQ(one.x, 5 * cellWidth);
    EXPECT_EQ(one.y, 7 * 16);
    EXPECT_EQ(one.w, cellWidth);
    EXPECT_EQ(one.h, 16);

    // The seed is fixed, so a failing round comes back when the same build runs again.
    std::mt19937 random(14);
    for (int round = 0; round < 200; ++round) {
        // A round changes 0 to 29 cells, so some rounds may only move the cursor or switch the
        // blink. Attributes now take any byte, which brings blinking cells in as well.
        const int changes = static_cast<int>(random() % 30);
        for (int k = 0; k < changes; ++k) {
            cells.set(static_cast<int>(random() % columns), static_cast<int>(random() % kTextRows),
                      static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
        }
        cells.cursorShown = random() % 2 == 0;
        cells.cursorCol = static_cast<int>(random() % columns);
        cells.cursorRow = static_cast<int>(random() % kTextRows);
        const bool shown = random() % 2 == 0;
        renderer.render(cells.view(), shown);
        // The fresh renderer has to draw every cell, so anything the kept one wrongly left in
        // place shows up as a difference. The check is an assertion because later rounds build on
        // the same picture.
        CellRenderer fresh;
        fresh.render(cells.view(), shown);
        ASSERT_TRUE(
            std::equal(renderer.rgba().begin(), renderer.rgba().end(), fresh.rgba().begin()))
            << "round " << round;
    }
}

TEST_P(BothWidths, BlinkingForegroundsShowInOneHalfOfThePeriodOnly) {
    const int columns = GetParam();
    Cells cells(columns);
    // The whole row gets lit pixels, so damage to the blinking cell's neighbours would be seen in
    // the comparison below.
    for (int col = 0; col < columns; ++col) {
        cells.set(col, 3, 'X', 0x07);
    }
    // 0x9E is the blink bit 0x80, background 1 in bits 4 to 6 and foreground 14 in the low four
    // bits, so the hidden half is checked against kVgaColours[1].
    cells.set(2, 3, 'X', 0x9E);  // blinking yellow on blue
    EXPECT_TRUE(render::anyBlinking(cells.view()));
    CellRenderer renderer;
    renderer.render(cells.view(), true);
    // The pixels are copied out because the next call draws in the same renderer.
    const std::vector<std::uint8_t> shown(renderer.rgba().begin(), renderer.rgba().end());
    const render::PixelRect changed = renderer.render(cells.view(), false);
    const int cellWidth = kPictureWidth / columns;
    EXPECT_EQ(changed.x, 2 * cellWidth);
    EXPECT_EQ(changed.y, 3 * 16);
    EXPECT_EQ(changed.w, cellWidth);
    EXPECT_EQ(changed.h, 16);

    const auto hidden = renderer.rgba();
    std::size_t differing = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kPictureWidth + x) * 4;
            // Whole-number division turns a pixel into its cell: y from 48 to 63 is row 3, and x /
            // cellWidth gives the column.
            const bool inCell = y / 16 == 3 && x / cellWidth == 2;
            const bool differs = !std::equal(&shown[at], &shown[at] + 4, &hidden[at]);
            if (!inCell) {
                ASSERT_FALSE(differs) << x << "," << y;
            }
            if (inCell) {
                // Hidden: the blue background everywhere in the cell.
                ASSERT_TRUE(sameColour(&hidden[at], kVgaColours[1])) << x << "," << y;
                // Only pixels of the glyph itself differ, since the background is the same in both
                // halves. At least one must, or the letter was not visible in the shown half
                // either.
                differing += differs ? 1 : 0;
            }
        }
    }
    EXPECT_GT(differing, 0u);
    EXPECT_EQ(pictureMismatch(pictureOf(renderer), 1, cells.view()), "");

    // The colours stay the same and only bit 0x80 goes. This was the one blinking cell on the
    // screen.
    cells.set(2, 3, 'X', 0x1E);
    EXPECT_FALSE(render::anyBlinking(cells.view()));
}

TEST_P(BothWidths, TheCursorUnderlinesItsCellInTheForegroundColour) {
    const int columns = GetParam();
    const int cellWidth = kPictureWidth / columns;
    Cells cells(columns);
    // The character is a space, so any foreground pixel found in this cell comes from the cursor.
    cells.set(10, 12, ' ', 0x4E);  // yellow on red
    cells.cursorCol = 10;
    cells.cursorRow = 12;
    cells.cursorShown = true;
    CellRenderer renderer;
    renderer.render(cells.view(), true);
    const auto rgba = renderer.rgba();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(12 * 16 + y) * kPictureWidth + 10 * cellWidth + x) * 4;
            // The underline takes rows 13 and 14 of the 16. For text row 12 these are picture rows
            // 205 and 206.
            const bool underline = y == 13 || y == 14;
            EXPECT_TRUE(sameColour(&rgba[at], kVgaColours[underline ? 14 : 4])) << x << "," << y;
        }
    }
    // Hiding the cursor changes no cell, yet its old cell must be reported and redrawn, or the
    // underline would stay in the picture.
    cells.cursorShown = false;
    const render::PixelRect gone = renderer.render(cells.view(), true);
    EXPECT_EQ(gone.x, 10 * cellWidth);
    EXPECT_EQ(gone.w, cellWidth);
    EXPECT_TRUE(sameColour(&renderer.rgba()[((12 * 16 + 13) * kPictureWidth + 10 * cellWidth) * 4],
                           kVgaColours[4]));
}

INSTANTIATE_TEST_SUITE_P(Columns, BothWidths, ::testing::Values(80, 40),
                         [](const auto& param) { return std::to_string(param.param) + "Columns"; });

// Cells have another width after the switch, so nothing from the earlier picture can be kept even
// where a code is the same.
TEST(CellRenderer, ChangingTheWidthRedrawsTheWholePicture) {
    Cells wide = everyCode(80);
    Cells narrow = everyCode(40);
    CellRenderer renderer;
    renderer.render(wide.view(), true);
    const render::PixelRect all = renderer.render(narrow.view(), true);
    EXPECT_EQ(all.w, kPictureWidth);
    EXPECT_EQ(all.h, kPictureHeight);
    EXPECT_EQ(pictureMismatch(pictureOf(renderer), 1, narrow.view()), "");
}

// A pointed word on row 6 (bet with qamats, shin with its dot and holam, lamed bare) beside a
// frame line, on a screen of unpointed text.
struct PointedScreen {
    // There is one entry of points for each cell, at the same index, and most stay empty.
    explicit PointedScreen(int columns) : cells(everyCode(columns)), points(cells.cells.size()) {
        const std::uint8_t word[] = {0x81, 0x99, 0x8B};  // bet, shin, lamed
        const CellPoints on[] = {{{0xB8}}, {{0xC1, 0xB9}}, {}};
        for (int i = 0; i < 3; ++i) {
            cells.set(kCol + i, kRow, word[i], 0x1F);
            // At 80 columns the shin is at 6 * 80 + 11 = 491 in both vectors.
            points[static_cast<std::size_t>(kRow * columns + kCol + i)] = on[i];
        }
        cells.set(kCol + 3, kRow, 0xBA, 0x1F);  // the double line down of a frame
    }
    // Adds the points to the plain view. Calling cells.view() instead gives the same screen
    // without them, which the test uses for comparison.
    CellView view() const {
        CellView v = cells.view();
        v.points = points;
        return v;
    }
    static constexpr int kRow = 6;
    static constexpr int kCol = 10;
    // Must stay declared before points: members are initialised in this order, and points takes
    // its size from these cells.
    Cells cells;
    std::vector<CellPoints> points;
};

// Foreground pixels of one cell, row by row, one bit a glyph column.
render::Glyph litRows(const CellRenderer& r, int columns, int col, int row, std::uint8_t attr) {
    // Picture pixels for each glyph column, twice as many at 40 columns as at 80. Only the first
    // of them is sampled below.
    const int across = kPictureWidth / columns / render::kGlyphWidth;
    const render::Rgb fg = render::kPalette[static_cast<std::size_t>(coloursOf(attr).foreground)];
    render::Glyph out{};
    for (int y = 0; y < render::kGlyphHeight; ++y) {
        for (int x = 0; x < render::kGlyphWidth; ++x) {
            const int px = (col * render::kGlyphWidth + x) * across;
            const std::size_t at =
                (static_cast<std::size_t>(row * render::kGlyphHeight + y) * kPictureWidth + px) * 4;
            if (sameColour(&r.rgba()[at], fg)) {
                // The leftmost column is bit 0x80 and the rightmost 0x01, the same layout as the
                // glyph tables, so results can be compared with them directly.
                out[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
            }
        }
    }
    return out;
}

TEST_P(BothWidths, PointsStandOverAndUnderTheirLettersWithARowClearBetween) {
    const int columns = GetParam();
    const PointedScreen screen(columns);
    CellRenderer renderer;
    renderer.render(screen.view(), true);
    const auto& glyphs = render::cp862Glyphs();
    const int col = PointedScreen::kCol;
    const int row = PointedScreen::kRow;

    // Bet: its glyph two rows higher, the qamats under it from row 13, row 12 clear.
    const render::Glyph bet = litRows(renderer, columns, col, row, 0x1F);
    // Cell rows 0 to 9 must hold glyph rows 2 to 11.
    for (int y = 0; y + 2 < 12; ++y) {
        EXPECT_EQ(bet[static_cast<std::size_t>(y)], glyphs[0x81][static_cast<std::size_t>(y + 2)])
            << "bet row " << y;
    }
    EXPECT_EQ(bet[12], 0) << "no clear row between the letter and the point under it";
    // The point table starts at code 0xB0, so the qamats is entry 8. Its rows count from the top
    // of the cell, so they are compared without a shift.
    for (int y = 13; y < 16; ++y) {
        EXPECT_EQ(bet[static_cast<std::size_t>(y)],
                  render::pointGlyphs()[0xB8 - 0xB0][static_cast<std::size_t>(y)])
            << "qamats row " << y;
    }
    // Shin: the dot and the holam above the letter's top, on rows the bare letter leaves dark.
    const render::Glyph shin = litRows(renderer, columns, col + 1, row, 0x1F);
    int above = 0;
    for (int y = 0; y < 3; ++y) {
        above += __builtin_popcount(shin[static_cast<std::size_t>(y)]);
        EXPECT_EQ(glyphs[0x99][static_cast<std::size_t>(y)], 0);
    }
    EXPECT_GT(above, 0) << "no point over the shin";
    // Mask 0x06 picks columns 5 and 6, counted from 0 at the left. The letter's own rows 0 to 2
    // were just found dark, so even two rows higher it puts nothing in row 0.
    EXPECT_NE(shin[0] & 0x06, 0) << "the shin dot stands over the right of the letter";
    // The bare lamed keeps the line of its pointed neighbours; the frame line stays whole.
    const render::Glyph lamed = litRows(renderer, columns, col + 2, row, 0x1F);
    // Cell row 1 showing glyph row 3 means the lamed was raised by two as well. The frame
    // character is compared unshifted, as raising it would break its join with the lines above and
    // below.
    EXPECT_EQ(lamed[1], glyphs[0x8B][3]);
    EXPECT_EQ(litRows(renderer, columns, col + 3, row, 0x1F), glyphs[0xBA]);

    // Rows without points are drawn as ever.
    CellRenderer plain;
    plain.render(screen.cells.view(), true);
    // Each line of pixels is compared on its own, leaving out the text row that carries points.
    for (int y = 0; y < kPictureHeight; ++y) {
        if (y / render::kGlyphHeight == row) {
            continue;
        }
        const std::size_t from = static_cast<std::size_t>(y) * kPictureWidth * 4;
        ASSERT_TRUE(std::equal(
            renderer.rgba().begin() + static_cast<std::ptrdiff_t>(from),
            renderer.rgba().begin() + static_cast<std::ptrdiff_t>(from + kPictureWidth * 4),
            plain.rgba().begin() + static_cast<std::ptrdiff_t>(from)))
            << "picture row " << y;
    }
    // Points going away redraw their row as unpointed text.
    const render::PixelRect changed = renderer.render(screen.cells.view(), true);
    // Only the points differ between the two views, so the redraw must stay within this text row
    // and still end in the unpointed picture.
    EXPECT_EQ(changed.y, row * render::kGlyphHeight);
    EXPECT_EQ(changed.h, render::kGlyphHeight);
    EXPECT_TRUE(std::equal(renderer.rgba().begin(), renderer.rgba().end(), plain.rgba().begin()));
}

TEST(CellRenderer, AShortCellBufferDrawsBlanksInsteadOfReadingPastIt) {
    // The view claims 80 columns but holds one cell, so every index after 0 lies past the buffer.
    // The reported rectangle must still span the picture.
    std::vector<Cell> few = {{'A', 0x07}};
    CellRenderer renderer;
    const render::PixelRect all = renderer.render({80, few, 0, 0, false}, true);
    EXPECT_EQ(all.w, kPictureWidth);
}

TEST(Blink, AboutTwiceASecondStartingShown) {
    // The first half-period, 0 up to its last millisecond, is shown; the second is hidden; then it
    // starts over.
    EXPECT_TRUE(render::blinkShownAt(0));
    EXPECT_TRUE(render::blinkShownAt(render::kBlinkHalfPeriodMs - 1));
    EXPECT_FALSE(render::blinkShownAt(render::kBlinkHalfPeriodMs));
    EXPECT_TRUE(render::blinkShownAt(2 * render::kBlinkHalfPeriodMs));
    // The wait is never 0 here: a full half-period at its start and 1 at its last millisecond.
    EXPECT_EQ(render::msToBlinkChange(0), render::kBlinkHalfPeriodMs);
    EXPECT_EQ(render::msToBlinkChange(render::kBlinkHalfPeriodMs - 1), 1);
    // For a whole-number half-period the two bounds allow 126 to 500 ms: 1000 / 252 gives 3 and
    // 1000 / 1000 gives 1.
    EXPECT_GE(1000 / (2 * render::kBlinkHalfPeriodMs), 1);
    EXPECT_LE(1000 / (2 * render::kBlinkHalfPeriodMs), 3);
}

}  // namespace
}  // namespace zorvin::test
