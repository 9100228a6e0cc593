#include "displays/terminal/CellPainter.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <cstddef>
#include <cwchar>

#include "displays/terminal/BidiOutput.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

// The PC colour numbers against the curses ones.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

}  // namespace

void CellPainter::loadGlyphs() {
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const auto cp = static_cast<wchar_t>(kCp862ToUnicode[i]);
        // A glyph the terminal would draw wider or narrower than one cell would shift the row.
        glyphs_[i] = ::wcwidth(cp) == 1 ? cp : L'?';
    }
}

void CellPainter::setUpColours() {
    if (!has_colors() || start_color() != OK) {
        return;
    }
    // Cells never use pair 0; made the terminal's own colours, it is what the margins around
    // the screen show, and what curses returns to after each update costs 14 bytes instead
    // of 24.
    use_default_colors();
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    if (!sixteenColours_ && COLOR_PAIRS < 64) {
        return;
    }
    colours_ = true;
    const int foregrounds = sixteenColours_ ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const short pair = pairFor(fg, bg);
            if (pair == 0) {
                continue;
            }
            const auto f =
                static_cast<short>(kCursesColour[static_cast<std::size_t>(fg & 7)] + (fg & 8));
            init_pair(pair, f, kCursesColour[static_cast<std::size_t>(bg)]);
        }
    }
}

short CellPainter::pairFor(int fg, int bg) const {
    if (sixteenColours_) {
        return static_cast<short>(1 + fg * 8 + bg);
    }
    // Eight colours: 64 pairs at most, and pair 0 is the terminal's own default colours, so
    // black on black goes without a pair of its own (see draw).
    return static_cast<short>((fg & 7) * 8 + bg);
}

void CellPainter::draw(int x, int y, Cell cell, const CellPoints& points) const {
    std::uint8_t ch = cell.ch;
    const CellColours colours = coloursOf(cell.attr);
    const int fg = colours.foreground;
    const int bg = colours.background;
    attr_t a = A_NORMAL;
    if (colours.blink) {
        a |= A_BLINK;
    }
    short pair = 0;
    if (colours_) {
        pair = pairFor(fg, bg);
        if (!sixteenColours_ && colours.intense()) {
            a |= A_BOLD;
        }
        if (pair == 0) {
            // Black on black: a blank looks the same in light grey on black; dark grey text
            // on black shows in light grey, the nearest colour left.
            pair = pairFor(7, 0);
            a &= ~A_BOLD;
            if (fg == 0) {
                ch = ' ';
            }
        }
    } else if (bg == 7 || (bg != 0 && fg == 0)) {
        a |= A_REVERSE;
    }
    // The base character, then what the cell holds besides: its points, which the terminal
    // draws over and under it, and the mark. Curses keeps CCHARW_MAX characters in a cell; a
    // point the terminal would give a cell of its own is left out, as it would shift the row.
    std::array<wchar_t, CCHARW_MAX + 1> text{};
    std::size_t n = 0;
    text[n++] = glyphs_[ch];
    const bool mark = marksAfter(bidi_, ch);
    const std::size_t room = CCHARW_MAX - (mark ? 1 : 0);
    if (text[0] != L'?' || ch == '?') {
        for (int k = 0; k < points.count() && n < room; ++k) {
            const auto point = static_cast<wchar_t>(points.code(k));
            if (::wcwidth(point) == 0) {
                text[n++] = point;
            }
        }
    }
    if (mark) {
        text[n++] = kLeftToRightMark;
    }
    cchar_t shown;
    setcchar(&shown, text.data(), a, pair, nullptr);
    mvwadd_wch(stdscr, y, x, &shown);
}

}  // namespace zorvin
