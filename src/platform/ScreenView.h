#pragma once
// What a display reads of the cell screen to show it: the text mode, rows of cells, the cursor
// and the console window, and what the screen means. Every display (headless dumps, terminal,
// window, web page) reads the screen through this view only; it never writes. Positions count from
// 0 at the top-left cell of the screen.

#include <cstdint>
#include <span>

#include "text/Points.h"

namespace zorvin {

struct ScreenMeaning;

// One character cell: a code page 862 character and a PC attribute (blink, background,
// foreground: bits 7, 6-4, 3-0).
struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

struct CursorState {
    int col = 0;
    int row = 0;
    // Hidden until a text mode is set, which shows it; the program hides it again where it
    // draws its screens.
    bool visible = false;
    bool operator==(const CursorState&) const = default;
};

// Corners of the console window, both inside it.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

class ScreenView {
  public:
    static constexpr int kRows = 25;

    // Columns of the current text mode: 40 or 80.
    virtual int width() const = 0;
    // The width() cells of row r (0 to kRows - 1); an empty span for any other r.
    virtual std::span<const Cell> row(int r) const = 0;
    virtual CursorState cursor() const = 0;
    virtual WindowRect window() const = 0;
    // The attribute the next console write uses.
    virtual std::uint8_t textAttr() const = 0;
    // What the screen shows, told beside the cells (platform/ScreenMeaning.h).
    virtual const ScreenMeaning& meaning() const = 0;

    // The Hebrew points carried by the cell at col, r (a pointed passage's letters); none
    // outside the screen.
    virtual CellPoints points(int col, int r) const {
        (void)col;
        (void)r;
        return {};
    }

    Cell cell(int col, int r) const {
        const auto cells = row(r);
        return col >= 0 && static_cast<std::size_t>(col) < cells.size()
                   ? cells[static_cast<std::size_t>(col)]
                   : Cell{};
    }

  protected:
    ScreenView() = default;
    ScreenView(const ScreenView&) = default;
    ScreenView& operator=(const ScreenView&) = default;
    ~ScreenView() = default;
};

}  // namespace zorvin
