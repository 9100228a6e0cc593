#pragma once
// Which cells of the screen a display must draw again: the cell view compared with the copy
// of it last shown. Every display that paints cells itself keeps one, the terminal and the
// pixel renderer (window and web page) alike.
//
//     Damage damage(Damage::Draws::BlinkAndCursor);
//     damage.update(view, blinkShownAt(nowMs));
//     for each row r with !damage.row(r).empty(), each col of it with damage.changed(col, r):
//         draw the cell;
//     damage.bounds() is the rectangle of cells to put on the screen.
//
// A cell counts as changed when its character, attribute or points differ from the copy;
// where the display draws the blink's hidden half and the cursor into its cells, also when
// the blink's half moves on a blinking cell and on the cells the cursor leaves and comes to.

#include <array>

#include "displays/render/CellView.h"

namespace zorvin::render {

// A rectangle of cells; empty when cols is 0.
struct CellRect {
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
    bool empty() const { return cols == 0 || rows == 0; }
    bool operator==(const CellRect&) const = default;
};

// The changed columns of one row, first to last; empty when last < first.
struct ColumnSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
    bool operator==(const ColumnSpan&) const = default;
};

class Damage {
  public:
    // What the display draws into a cell besides its character, attribute and points.
    enum class Draws {
        CellsOnly,       // a terminal: it blinks and places its cursor itself
        BlinkAndCursor,  // a picture: the blink's hidden half and the cursor's underline
    };
    explicit Damage(Draws draws) : draws_(draws) {}

    // Compares view with the copy last shown and brings the copy up to it. blinkShown:
    // blinking characters are in the shown half of the period (for BlinkAndCursor).
    void update(const CellView& view, bool blinkShown = true);
    // The next update finds every cell changed.
    void invalidate() { columns_ = 0; }

    // Columns of the view last compared.
    int columns() const { return columns_; }
    bool changed(int col, int row) const;
    ColumnSpan row(int r) const;
    // The smallest rectangle that holds every changed cell.
    CellRect bounds() const { return bounds_; }
    bool any() const { return !bounds_.empty(); }
    // The last update found every cell changed: the first one, a new width, or after
    // invalidate.
    bool whole() const { return whole_; }
    // The last update found only the blink's half moved: the same cells, points and cursor.
    bool blinkOnly() const { return blinkOnly_; }

  private:
    static constexpr int kNoCell = -1;
    // The index of the cell the cursor is drawn on, or kNoCell.
    int cursorCell(const CellView& view) const;

    Draws draws_;
    int columns_ = 0;
    bool blinkShown_ = true;
    int cursorAt_ = kNoCell;
    std::array<Cell, kMaxCells> cells_{};
    std::array<CellPoints, kMaxCells> points_{};
    std::array<bool, kMaxCells> changed_{};
    std::array<ColumnSpan, kTextRows> rows_{};
    CellRect bounds_;
    bool whole_ = false;
    bool blinkOnly_ = false;
};

}  // namespace zorvin::render
