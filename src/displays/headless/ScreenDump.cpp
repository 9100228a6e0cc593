/*
 * Writes a screen out as text in one string: a header line, then one pass over the rows for the
 * characters and a second for the attributes. Keeping the passes apart gives attribute rows a
 * fixed two digits per cell, while a character may take several bytes.
 */
#include "displays/headless/ScreenDump.h"

#include "platform/ScreenView.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

// Writes the low eight bits as two digits, high half first: 0x8F gives "8F".
void appendHex(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[(value >> 4) & 0x0F]);
    out.push_back(kDigits[value & 0x0F]);
}

}  // namespace

std::string dumpScreen(const ScreenView& screen) {
    const int width = screen.width();
    std::string out;
    // Room for about six bytes per cell plus the header; a longer dump still fits, as the string
    // grows.
    out.reserve(static_cast<std::size_t>(ScreenView::kRows) * static_cast<std::size_t>(width) * 6 +
                128);
    // The header counts from 1, the cursor from the window's top-left cell.
    const WindowRect w = screen.window();
    const CursorState c = screen.cursor();
    out += "screen " + std::to_string(width) + "x" + std::to_string(ScreenView::kRows);
    out += " window=" + std::to_string(w.left + 1) + "," + std::to_string(w.top + 1) + "," +
           std::to_string(w.right + 1) + "," + std::to_string(w.bottom + 1);
    // With the window's left edge at 5, a cursor in screen column 10 is written as 6.
    out +=
        " cursor=" + std::to_string(c.col - w.left + 1) + "," + std::to_string(c.row - w.top + 1);
    out += " attr=";
    appendHex(out, screen.textAttr());
    out += '\n';
    for (int row = 0; row < ScreenView::kRows; ++row) {
        int col = 0;
        for (const Cell cell : screen.row(row)) {
            appendUtf8(out, cell.ch);
            // A letter's points follow it as combining characters: still one cell.
            const CellPoints points = screen.points(col++, row);
            for (int k = 0; k < points.count(); ++k) {
                appendUtf8CodePoint(out, points.code(k));
            }
        }
        out += '\n';
    }
    for (int row = 0; row < ScreenView::kRows; ++row) {
        for (const Cell cell : screen.row(row)) {
            appendHex(out, cell.attr);
        }
        out += '\n';
    }
    out += "end\n";
    return out;
}

}  // namespace zorvin
