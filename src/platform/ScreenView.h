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
// foreground: bits 7, 6-4, 3-0). Every display reads cells in this form; the Hebrew points on
// a cell's letter stand beside it (ScreenView::points), as the screen keeps them.
struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

// What a PC attribute means, for every display that paints cells: the foreground colour
// (0 to 15, the intense ones from 8 on), the background colour (0 to 7; the top bit is not a
// brighter background but the blink) and whether the foreground blinks.
struct CellColours {
    int foreground = 7;
    int background = 0;
    bool blink = false;
    // The intensity bit: a light colour, which a display of eight colours shows as bold.
    constexpr bool intense() const { return foreground >= 8; }
    bool operator==(const CellColours&) const = default;
};

constexpr CellColours coloursOf(std::uint8_t attr) {
    return {attr & 0x0F, (attr >> 4) & 0x07, (attr & 0x80) != 0};
}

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
