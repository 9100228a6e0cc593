/*
 * Holds the text screen in memory and carries out console output on it: a window, a cursor,
 * scrolling and writing. Cells lie row after row in cells_ at the current width, a character byte
 * and then an attribute byte, and points_ runs beside them with one entry per cell. Writing a
 * character byte through the setters or writeBytes clears that cell's points, so points are set
 * after the character. The window is kept as two packed corners counted from 0, while the cursor
 * is kept as a screen position counted from 1. Places off the screen are ignored when written and
 * read as zero or empty.
 */
#include "screen/Screen.h"

#include <algorithm>

namespace zorvin {

// Rows count from 0 here, unlike the 1-based positions of charAt and setCell. The span looks
// straight into cells_, so later drawing shows through it.
std::span<const Cell> Screen::row(int r) const {
    if (r < 0 || r >= kRows) {
        return {};
    }
    return {cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_),
            static_cast<std::size_t>(width_)};
}

std::uint8_t Screen::byteAt(long offset) const {
    if (offset < 0 || offset >= bufferSize()) {
        return 0;
    }
    return bytes()[offset];
}

void Screen::setByte(long offset, std::uint8_t value) {
    if (offset < 0 || offset >= bufferSize()) {
        return;
    }
    bytes()[offset] = value;
    // Even offsets are character bytes: a new character drops the points of the old one, while a
    // new attribute leaves them alone.
    if (offset % 2 == 0) {
        points_[static_cast<std::size_t>(offset / 2)] = {};
    }
}

namespace {
// The part of the bytes [offset, offset + n) that lies inside a buffer of size bytes: where it
// starts within the range, and how long it is.
struct Span {
    std::size_t skip = 0;
    std::size_t length = 0;
};
// For offset -4, n 10 and size 4000 the overlap is bytes 0 to 5, so skip is 4 and length is 6.
Span inside(long offset, std::size_t n, long size) {
    if (offset >= size || n == 0) {
        return {};
    }
    const long from = std::max(offset, 0L);
    const long to = std::min(offset + static_cast<long>(n), size);
    if (from >= to) {
        return {};
    }
    return {static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - from)};
}
}  // namespace

void Screen::readBytes(long offset, std::uint8_t* out, std::size_t n) const {
    // Filled first, so that whatever lies outside the buffer comes back as zeros and out is set in
    // full.
    std::fill(out, out + n, std::uint8_t{0});
    const Span s = inside(offset, n, bufferSize());
    if (s.length > 0) {
        std::copy_n(bytes() + (offset + static_cast<long>(s.skip)), s.length, out + s.skip);
    }
}

void Screen::writeBytes(long offset, const std::uint8_t* in, std::size_t n) {
    const Span s = inside(offset, n, bufferSize());
    if (s.length > 0) {
        const long from = offset + static_cast<long>(s.skip);
        std::copy_n(in + s.skip, s.length, bytes() + from);
        // Starts at the first character byte of the range. Writing bytes 5 to 8 clears cells 3 and
        // 4, but cell 2 keeps its points, as only its attribute byte was written.
        for (long b = from + (from % 2); b < from + static_cast<long>(s.length); b += 2) {
            points_[static_cast<std::size_t>(b / 2)] = {};
        }
    }
}

void Screen::readPoints(long offset, CellPoints* out, std::size_t count) const {
    for (std::size_t k = 0; k < count; ++k) {
        const long b = offset + static_cast<long>(k) * 2;
        // An odd offset would point at an attribute byte, which has no points of its own, so it
        // yields none.
        out[k] = b >= 0 && b < bufferSize() && b % 2 == 0 ? points_[static_cast<std::size_t>(b / 2)]
                                                          : CellPoints{};
    }
}

void Screen::writePoints(long offset, const CellPoints* in, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const long b = offset + static_cast<long>(k) * 2;
        if (b >= 0 && b < bufferSize() && b % 2 == 0) {
            points_[static_cast<std::size_t>(b / 2)] = in[k];
        }
    }
}

namespace {
bool onScreen(int col, int row, int width) {
    return col >= 1 && col <= width && row >= 1 && row <= Screen::kRows;
}
// The index of the cell at a 1-based screen position that is on the screen.
std::size_t cellIndex(int col, int row, int width) {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(col - 1);
}
}  // namespace

std::uint8_t Screen::charAt(int col, int row) const {
    // The column has to be tested by itself: at width 80, column 81 of row 1 would give offset
    // 160, which is inside the buffer but is the first cell of row 2.
    if (!onScreen(col, row, width_)) {
        return 0;
    }
    return byteAt((static_cast<long>(row - 1) * width_ + (col - 1)) * 2);
}

Attr Screen::attrAt(int col, int row) const {
    if (!onScreen(col, row, width_)) {
        return 0;
    }
    return byteAt((static_cast<long>(row - 1) * width_ + (col - 1)) * 2 + 1);
}

void Screen::setChar(int col, int row, std::uint8_t ch) {
    if (onScreen(col, row, width_)) {
        setByte((static_cast<long>(row - 1) * width_ + (col - 1)) * 2, ch);
    }
}

void Screen::setAttr(int col, int row, Attr attr) {
    if (onScreen(col, row, width_)) {
        setByte((static_cast<long>(row - 1) * width_ + (col - 1)) * 2 + 1, attr);
    }
}

void Screen::setCell(int col, int row, std::uint8_t ch, Attr attr) {
    setChar(col, row, ch);
    setAttr(col, row, attr);
}

void Screen::setPoints(int col, int row, const CellPoints& points) {
    if (onScreen(col, row, width_)) {
        points_[cellIndex(col, row, width_)] = points;
    }
}

CellPoints Screen::pointsAt(int col, int row) const {
    if (!onScreen(col, row, width_)) {
        return {};
    }
    return points_[cellIndex(col, row, width_)];
}

CellPoints Screen::points(int col, int r) const {
    return pointsAt(col + 1, r + 1);
}

void Screen::setTextMode(int columns) {
    // Any value other than 40 selects 80 columns.
    width_ = columns == 40 ? 40 : 80;
    cells_.fill(Cell{' ', kNormalAttr});
    points_.fill({});
    windowTopLeft = 0;
    windowBottomRight = static_cast<std::uint16_t>(((kRows - 1) << 8) | (width_ - 1));
    currentAttr = kNormalAttr;
    cursorCol_ = 1;
    cursorRow_ = 1;
    cursorVisible_ = true;
}

void Screen::setWindow(int x1, int y1, int x2, int y2) {
    // A window that is inverted or leaves the screen is refused whole; the old window and the
    // cursor stay as they were.
    if (x1 < 1 || x1 > x2 || x2 > width_ || y1 < 1 || y1 > y2 || y2 > kRows) {
        return;
    }
    // Row in the high byte, column in the low one, both from 0: x1 = 2 and y1 = 3 are stored as
    // 0x0201.
    windowTopLeft = static_cast<std::uint16_t>(((y1 - 1) << 8) | (x1 - 1));
    windowBottomRight = static_cast<std::uint16_t>(((y2 - 1) << 8) | (x2 - 1));
    cursorCol_ = x1;
    cursorRow_ = y1;
}

void Screen::blankRow(int row, int left, int right) {
    for (int c = left; c <= right; ++c) {
        setCell(c, row, ' ', currentAttr);
    }
}

void Screen::copyRow(int from, int to, int left, int right) {
    // The passage pane scrolls by whole rows, so this runs once per row of every scroll step:
    // clip once, then move the row's cells in one go.
    left = std::max(left, 1);
    right = std::min(right, width_);
    // left is at least 1 by now, so the onScreen calls catch a row off the screen, and left >
    // right catches a range with no columns on it.
    if (from == to || left > right || !onScreen(left, from, width_) ||
        !onScreen(left, to, width_)) {
        return;
    }
    const auto cellOffset = [this](int col, int row) {
        return static_cast<std::ptrdiff_t>((row - 1) * width_ + (col - 1)) * 2;
    };
    const auto first = bytes() + cellOffset(left, from);
    std::copy(first, first + (right - left + 1) * 2, bytes() + cellOffset(left, to));
    // The raw byte copy above does not touch points_, so the points are moved separately; half a
    // byte offset is the cell's index.
    const auto firstPoints = points_.begin() + cellOffset(left, from) / 2;
    std::copy(firstPoints, firstPoints + (right - left + 1),
              points_.begin() + cellOffset(left, to) / 2);
}

void Screen::scrollUp(int top, int bottom, int left, int right) {
    // Goes from the top down so that each row is read before it is overwritten: for rows 3 to 5, 4
    // goes to 3, 5 goes to 4, and 5 is blanked.
    for (int r = top; r < bottom; ++r) {
        copyRow(r + 1, r, left, right);
    }
    blankRow(bottom, left, right);
}

void Screen::clearWindow() {
    for (int r = windowTop(); r <= windowBottom(); ++r) {
        blankRow(r, windowLeft(), windowRight());
    }
    cursorCol_ = windowLeft();
    cursorRow_ = windowTop();
}

void Screen::insertLine() {
    const int top = std::max(cursorRow_, windowTop());
    // Goes from the bottom up, the reverse of scrollUp; from the top down, the first row would be
    // copied over all those below it.
    for (int r = windowBottom(); r > top; --r) {
        copyRow(r - 1, r, windowLeft(), windowRight());
    }
    if (top <= windowBottom()) {
        blankRow(top, windowLeft(), windowRight());
    }
}

void Screen::deleteLine() {
    const int top = std::max(cursorRow_, windowTop());
    if (top <= windowBottom()) {
        scrollUp(top, windowBottom(), windowLeft(), windowRight());
    }
}

// x and y count from 1 at the window's top-left corner. A place outside the window leaves the
// cursor where it is.
void Screen::gotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > windowWidth() || y > windowHeight()) {
        return;
    }
    cursorCol_ = windowLeft() + x - 1;
    cursorRow_ = windowTop() + y - 1;
}

void Screen::writeChar(std::uint8_t ch) {
    const int left = windowLeft();
    const int right = windowRight();
    const int top = windowTop();
    const int bottom = windowBottom();
    // Moves down but keeps the column, so a line feed alone does not go back to the left edge. On
    // the bottom row the window scrolls instead and the cursor stays on that row.
    auto newLine = [&] {
        ++cursorRow_;
        if (cursorRow_ > bottom) {
            cursorRow_ = bottom;
            // With an inverted window scrollUp would move nothing but still blank the bottom row.
            if (top <= bottom) {
                scrollUp(top, bottom, left, right);
            }
        }
    };
    switch (ch) {
        case console::kBell:
            return;
        case console::kReturn:
            cursorCol_ = left;
            return;
        case console::kLineFeed:
            newLine();
            return;
        case console::kBackspace:
            // Only moves the cursor: the character stays, and the cursor stops at the window's
            // left edge.
            if (cursorCol_ > left) {
                --cursorCol_;
            }
            return;
        default:
            break;
    }
    setCell(cursorCol_, cursorRow_, ch, currentAttr);
    ++cursorCol_;
    // Wraps as soon as the last column is filled, so writing into the window's bottom-right cell
    // scrolls it at once.
    if (cursorCol_ > right) {
        cursorCol_ = left;
        newLine();
    }
}

void Screen::write(std::string_view text) {
    for (char c : text) {
        writeChar(static_cast<std::uint8_t>(c));
    }
}

void Screen::putCellLeft(int col, int row, std::uint8_t ch, Attr attr) {
    // Placed from the window's corner but clipped only at the screen's edges, and the cursor does
    // not move.
    setCell(windowLeft() + col - 1, windowTop() + row - 1, ch, attr);
}

void Screen::putCellRight(int col, int row, std::uint8_t ch, Attr attr) {
    // Column 1 is the fourth cell from the right edge: screen column (x1 - col - 2) from 0.
    setCell(windowRight() - col - 2, windowTop() + row - 1, ch, attr);
}

void Screen::putCellRight(int col, int row, std::uint8_t ch, Attr attr, const CellPoints& points) {
    putCellRight(col, row, ch, attr);
    // Comes after the cell is written, since setting its character has just cleared the points
    // there.
    setPoints(windowRight() - col - 2, windowTop() + row - 1, points);
}

}  // namespace zorvin
