#pragma once
// Cells to pixels, shared by every display that draws the text screen itself (the window and
// the web page): 8x16 glyphs, 25 rows, 80 columns in a 640x400 picture or 40 columns as 16x16
// cells (each glyph doubled across), the PC palette, blinking foregrounds and the cursor.
//
//     CellRenderer renderer;
//     CellView view = viewOf(screen, copy);            (ScreenCells.h)
//     PixelRect changed = renderer.render(view, blinkShownAt(nowMs));
//     upload renderer.rgba() (kPictureWidth x kPictureHeight, 4 bytes a pixel: R G B A),
//     or only the changed rectangle of it.
//
// Only the cells its damage tracker finds changed since the last call are drawn again.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "displays/render/CellView.h"
#include "displays/render/Damage.h"
#include "text/Points.h"

namespace zorvin::render {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;

// A rectangle of the picture in pixels; empty when w is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w == 0 || h == 0; }
};

class CellRenderer {
  public:
    CellRenderer();

    // Brings the picture up to the view and gives the rectangle that changed. blinkShown:
    // blinking characters are in their shown half of the period.
    PixelRect render(const CellView& view, bool blinkShown);
    // The next render draws every cell.
    void invalidate() { damage_.invalidate(); }
    // What the last render found changed.
    const Damage& damage() const { return damage_; }

    // kPictureWidth * kPictureHeight pixels, row by row, bytes R G B A (A always 255).
    std::span<const std::uint8_t> rgba() const;

  private:
    // How one cell is drawn: besides its cell and points, whether its character is in the
    // blink's hidden half, whether the cursor stands on it, and whether its row is pointed.
    struct Look {
        Cell cell;
        CellPoints points;
        bool hidden = false;
        bool cursor = false;
        bool pointedRow = false;
    };
    void drawCell(int col, int row, const Look& look);

    std::vector<std::uint32_t> pixels_;
    std::array<std::uint32_t, 16> colours_{};
    Damage damage_{Damage::Draws::BlinkAndCursor};
    // Whether each row was last drawn as a row of pointed text.
    std::array<bool, kTextRows> pointedRows_{};
};

}  // namespace zorvin::render
