/*
 * Compares each new view with the copy kept from the last update and records the differences as a
 * flag per cell, a span per row and one bounding rectangle. The queries only read these results,
 * so they describe the latest update until the next one. The blink's half and the cursor's cell
 * are remembered too, since a move of either can change cells whose content is the same.
 */
#include "displays/render/Damage.h"

#include <algorithm>

namespace zorvin::render {

int Damage::cursorCell(const CellView& view) const {
    if (draws_ != Draws::BlinkAndCursor || !view.cursorShown || view.cursorCol < 0 ||
        view.cursorCol >= columns_ || view.cursorRow < 0 || view.cursorRow >= kTextRows) {
        return kNoCell;
    }
    return view.cursorRow * columns_ + view.cursorCol;
}

void Damage::update(const CellView& view, bool blinkShown) {
    const int columns = view.columns == 40 ? 40 : 80;
    // After invalidate columns_ is 0, which matches neither width, so every cell differs. The new
    // width must be stored before cursorCell, which checks and indexes with it.
    whole_ = columns != columns_;
    columns_ = columns;
    const bool blinkMoved = draws_ == Draws::BlinkAndCursor && blinkShown != blinkShown_;
    const int cursorAt = cursorCell(view);
    const bool cursorMoved = cursorAt != cursorAt_;
    bool cellsMoved = false;
    int left = columns;
    int right = -1;
    int top = kTextRows;
    int bottom = -1;
    for (int r = 0; r < kTextRows; ++r) {
        ColumnSpan span;
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            const auto at = static_cast<std::size_t>(i);
            const Cell cell = view.cell(at);
            const CellPoints points = view.pointsOf(at);
            const bool differs = whole_ || cell != cells_[at] || points != points_[at];
            cellsMoved = cellsMoved || differs;
            // cursorAt_ still holds the old cell here, so a cursor going from column 5 to 6 of row
            // 2 at 80 columns marks both 165 and 166.
            const bool now = differs || (blinkMoved && coloursOf(cell.attr).blink) ||
                             (cursorMoved && (i == cursorAt || i == cursorAt_));
            changed_[at] = now;
            if (!now) {
                continue;
            }
            cells_[at] = cell;
            points_[at] = points;
            if (span.empty()) {
                span.first = c;
            }
            // The span also covers unchanged cells between two changed ones: changes at columns 3
            // and 9 give 3 to 9.
            span.last = c;
        }
        rows_[static_cast<std::size_t>(r)] = span;
        if (!span.empty()) {
            left = std::min(left, span.first);
            right = std::max(right, span.last);
            top = std::min(top, r);
            bottom = r;
        }
    }
    bounds_ = right < 0 ? CellRect{} : CellRect{left, top, right - left + 1, bottom - top + 1};
    blinkOnly_ = blinkMoved && !cellsMoved && !cursorMoved;
    blinkShown_ = blinkShown;
    cursorAt_ = cursorAt;
}

bool Damage::changed(int col, int row) const {
    if (col < 0 || col >= columns_ || row < 0 || row >= kTextRows) {
        return false;
    }
    const int at = row * columns_ + col;
    return changed_[static_cast<std::size_t>(at)];
}

ColumnSpan Damage::row(int r) const {
    return r >= 0 && r < kTextRows ? rows_[static_cast<std::size_t>(r)] : ColumnSpan{};
}

}  // namespace zorvin::render
