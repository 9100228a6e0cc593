/*
 * Draws framed boxes that open from their middle and close back towards it, one frame per step.
 * Opening and closing both redraw through drawFrame, which clears the frame's area and leaves the
 * screen's window inside it, and both tell the platform after each frame. Opening ends with the
 * labels written into the frame lines; closing puts the saved picture back after each frame.
 */
#include "screen/Boxes.h"

#include "screen/LineWriter.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

constexpr std::uint8_t kTopLeft = 201;
constexpr std::uint8_t kTopRight = 187;
constexpr std::uint8_t kBottomLeft = 200;
constexpr std::uint8_t kBottomRight = 188;
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;
// Column and row share one CornerXY, a byte each, so one addition moves both: 0x0205 + 0x0101 is
// 0x0306. A byte at 0xFF would carry into the other.
constexpr CornerXY kOneCell = 0x0101;

void shrinkWindow(Screen& screen) {
    screen.windowTopLeft = static_cast<std::uint16_t>(screen.windowTopLeft + kOneCell);
    screen.windowBottomRight = static_cast<std::uint16_t>(screen.windowBottomRight - kOneCell);
}

}  // namespace

void drawFrame(Screen& screen, CornerXY& tl, CornerXY& br, Attr attr, bool shrinkCorners) {
    screen.setWindow(cornerCol(tl), cornerRow(tl), cornerCol(br), cornerRow(br));
    screen.currentAttr = attr;
    screen.clearWindow();
    const int w = screen.windowWidth();
    const int h = screen.windowHeight();
    for (int i = 2; i <= w; ++i) {
        screen.putCellLeft(i, 1, kHorizontal, attr);
        screen.putCellLeft(i, h, kHorizontal, attr);
    }
    for (int j = 2; j <= h; ++j) {
        screen.putCellLeft(1, j, kVertical, attr);
        screen.putCellLeft(w, j, kVertical, attr);
    }
    // Corners go last, as the edge loops have also written over three of them.
    screen.putCellLeft(1, 1, kTopLeft, attr);
    screen.putCellLeft(1, h, kBottomLeft, attr);
    screen.putCellLeft(w, 1, kTopRight, attr);
    screen.putCellLeft(w, h, kBottomRight, attr);
    shrinkWindow(screen);
    if (shrinkCorners) {
        tl = static_cast<CornerXY>(tl + kOneCell);
        br = static_cast<CornerXY>(br - kOneCell);
    }
}

void openBox(Console console, CornerXY tl, CornerXY br, Attr frameAttr, BoxLabel title,
             BoxLabel footer) {
    Screen& screen = console.screen;
    title.text = title.text.substr(0, std::min<std::size_t>(title.text.size(), 80));
    footer.text = footer.text.substr(0, std::min<std::size_t>(footer.text.size(), 80));
    const int wd = cornerCol(br) - cornerCol(tl);
    const int ht = cornerRow(br) - cornerRow(tl);
    const int m = wd > ht ? ht : wd;
    const int s = m / 2;
    CornerXY a = cornerXY(cornerCol(tl) + s, cornerRow(tl) + s);
    CornerXY b = cornerXY(cornerCol(br) - s, cornerRow(br) - s);
    // With wd 20 and ht 6, m is 6 and s is 3, so a and b start on one row; they then move out in
    // turn, and after six passes they are at tl and br.
    for (int pass = 1; pass <= m; ++pass) {
        drawFrame(screen, a, b, frameAttr, false);
        console.platform.frameDrawn();
        if (pass % 2 == 1) {
            a = static_cast<CornerXY>(a - kOneCell);
        } else {
            b = static_cast<CornerXY>(b + kOneCell);
        }
    }
    // An even m leaves the full-size frame still to draw. An odd m drew it on its last pass, and a
    // has since moved one cell beyond tl.
    if (m % 2 == 0) {
        drawFrame(screen, a, b, frameAttr, false);
        console.platform.frameDrawn();
    }
    // drawFrame left the window inside the frame; the labels need the frame's own rows, 1 and ht +
    // 1.
    screen.setWindow(cornerCol(tl), cornerRow(tl), cornerCol(br), cornerRow(br));
    if (title.align == Align::Right) {
        writeMarkedRight(screen, 3, 1, title.text, title.attr);
    } else {
        writeCentered(screen, 1, title.text, title.attr);
    }
    if (footer.align == Align::Right) {
        writeMarkedRight(screen, 3, ht + 1, footer.text, footer.attr);
    } else {
        writeCentered(screen, ht + 1, footer.text, footer.attr);
    }
    shrinkWindow(screen);
}

void closeBox(Console console, CornerXY tl, CornerXY br, Attr attr, const ScreenBlock& block) {
    Screen& screen = console.screen;
    const int wd = cornerCol(br) - cornerCol(tl);
    const int ht = cornerRow(br) - cornerRow(tl);
    // A side of zero or less gives no steps; cast to unsigned, a negative one would become huge.
    const int steps =
        wd > 0 && ht > 0
            ? static_cast<int>(minOf(static_cast<unsigned>(wd), static_cast<unsigned>(ht)))
            : 0;
    CornerXY a = tl;
    CornerXY b = br;
    for (int pass = 1; pass <= steps; ++pass) {
        drawFrame(screen, a, b, attr, false);
        // Shown before the picture comes back over it, so that a paced display sees it shrink.
        console.platform.frameDrawn();
        restoreBlock(screen, block);
        if (pass % 2 == 1) {
            a = static_cast<CornerXY>(a + kOneCell);
        } else {
            b = static_cast<CornerXY>(b - kOneCell);
        }
    }
}

}  // namespace zorvin
