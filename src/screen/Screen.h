#pragma once
// The cell screen and its console: 25 rows of two-byte cells (code page 862 character,
// attribute) with a row stride of screenWidth, the current window, attribute and cursor, and
// the console operations over them. Every write is clipped to the buffer, whatever the
// coordinates. The screen only holds cells: displays read it through ScreenView, and the text
// mode, the bell and animation frames reach the display through the Console.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ScreenMeaning.h"
#include "platform/ScreenView.h"

namespace zorvin {

using Attr = std::uint8_t;
// A 1-based screen corner: column in the low byte, row in the high byte.
using CornerXY = std::uint16_t;

constexpr CornerXY cornerXY(int col, int row) {
    return static_cast<CornerXY>(((row & 0xFF) << 8) | (col & 0xFF));
}
constexpr int cornerCol(CornerXY c) {
    return c & 0xFF;
}
constexpr int cornerRow(CornerXY c) {
    return (c >> 8) & 0xFF;
}

// Codes that console output acts on instead of showing them.
namespace console {
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kReturn = 13;
}  // namespace console

class Screen final : public ScreenView {
  public:
    static constexpr int kRows = ScreenView::kRows;
    // Hidden rows after row 25, so that the margin of a saved whole-screen block stays inside.
    static constexpr int kHiddenRows = 3;
    static constexpr int kMaxWidth = 80;
    static constexpr std::size_t kBufferBytes =
        static_cast<std::size_t>(kRows + kHiddenRows) * kMaxWidth * 2;
    static constexpr Attr kNormalAttr = 0x07;

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Columns of the current text mode; the row stride of every cell address.
    int width() const override { return width_; }
    std::span<const Cell> row(int r) const override;
    CursorState cursor() const override { return {cursorCol_ - 1, cursorRow_ - 1, cursorVisible_}; }
    WindowRect window() const override {
        return {windowLeft() - 1, windowTop() - 1, windowRight() - 1, windowBottom() - 1};
    }
    std::uint8_t textAttr() const override { return currentAttr; }
    CellPoints points(int col, int r) const override;
    const ScreenMeaning& meaning() const override { return meaning_; }
    // What the drawing code says the screen means; it sets it where it draws.
    ScreenMeaning& meaning() { return meaning_; }

    // Turns a shown run of characters (code page 862, left to right as on the screen) into
    // UTF-8 in reading order. The program sets the passage library's conversion at start;
    // until then Hebrew is taken as right-to-left letters and reversed whole.
    using ReadingOrder = std::string (*)(std::string_view shown);
    ReadingOrder readingOrder = nullptr;

    // Raw buffer access by byte offset. Reads outside the buffer give 0, writes are dropped.
    std::uint8_t byteAt(long offset) const;
    void setByte(long offset, std::uint8_t value);
    static constexpr long bufferSize() { return static_cast<long>(kBufferBytes); }
    // n bytes from offset on, in one go: bytes outside the buffer read as 0 and are not written.
    void readBytes(long offset, std::uint8_t* out, std::size_t n) const;
    void writeBytes(long offset, const std::uint8_t* in, std::size_t n);

    // Cells by 1-based screen column and row (for drawing code that writes straight into
    // cells, and for tests).
    std::uint8_t charAt(int col, int row) const;
    Attr attrAt(int col, int row) const;
    void setChar(int col, int row, std::uint8_t ch);
    void setAttr(int col, int row, Attr attr);
    void setCell(int col, int row, std::uint8_t ch, Attr attr);
    // Writing a cell's character drops the points it carried; these give a letter its points.
    void setPoints(int col, int row, const CellPoints& points);
    CellPoints pointsAt(int col, int row) const;
    // The points of count cells from the cell whose character byte is at offset (as
    // readBytes counts); cells outside the buffer read as none and are not written.
    void readPoints(long offset, CellPoints* out, std::size_t count) const;
    void writePoints(long offset, const CellPoints* in, std::size_t count);

    // Console state. The window words are 0-based, column in the low byte and row in the high
    // byte; callers may change them directly (grow and shrink by 0101h).
    std::uint16_t windowTopLeft = 0;
    std::uint16_t windowBottomRight = static_cast<std::uint16_t>(((kRows - 1) << 8) | 79);
    Attr currentAttr = kNormalAttr;

    // 1-based screen corners of the current window.
    int windowLeft() const { return (windowTopLeft & 0xFF) + 1; }
    int windowTop() const { return ((windowTopLeft >> 8) & 0xFF) + 1; }
    int windowRight() const { return (windowBottomRight & 0xFF) + 1; }
    int windowBottom() const { return ((windowBottomRight >> 8) & 0xFF) + 1; }
    int windowWidth() const { return windowRight() - windowLeft() + 1; }
    int windowHeight() const { return windowBottom() - windowTop() + 1; }

    // Console operations. Setting a text mode (40 or 80) clears the screen and shows the
    // cursor; the caller tells the display (Console::setTextMode does both).
    void setTextMode(int columns);
    void setWindow(int x1, int y1, int x2, int y2);
    void clearWindow();
    void insertLine();
    void deleteLine();
    void gotoXY(int x, int y);
    int whereX() const { return cursorCol_ - windowLeft() + 1; }
    int whereY() const { return cursorRow_ - windowTop() + 1; }
    // 1-based screen position of the cursor.
    int cursorScreenCol() const { return cursorCol_; }
    int cursorScreenRow() const { return cursorRow_; }
    // Console output. Code 7 (the bell) neither shows nor moves anything: ringing it is the
    // display's work, which the screen leaves to its caller.
    void write(std::string_view text);
    void writeChar(std::uint8_t ch);
    void hideCursor() { cursorVisible_ = false; }

    // Cell writers. col and row count from the window's top-left corner (putCellLeft) or
    // from its right edge (putCellRight, where column 1 is the fourth cell from the edge).
    void putCellLeft(int col, int row, std::uint8_t ch, Attr attr);
    void putCellRight(int col, int row, std::uint8_t ch, Attr attr);
    void putCellRight(int col, int row, std::uint8_t ch, Attr attr, const CellPoints& points);

  private:
    void scrollUp(int top, int bottom, int left, int right);
    void blankRow(int row, int left, int right);
    void copyRow(int from, int to, int left, int right);

    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(cells_.data()); }
    const std::uint8_t* bytes() const {
        return reinterpret_cast<const std::uint8_t*>(cells_.data());
    }

    static_assert(sizeof(Cell) == 2, "cells are addressed as two bytes each");
    int width_ = 80;
    ScreenMeaning meaning_;
    std::array<Cell, kBufferBytes / 2> cells_{};
    // Parallel to cells_: the points on each cell, dropped whenever its character is written.
    std::array<CellPoints, kBufferBytes / 2> points_{};
    int cursorCol_ = 1;
    int cursorRow_ = 1;
    bool cursorVisible_ = false;
};

}  // namespace zorvin
