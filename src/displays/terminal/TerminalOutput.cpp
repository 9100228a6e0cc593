#include "displays/terminal/TerminalOutput.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "displays/terminal/BidiOutput.h"
#include "displays/terminal/TerminalGuard.h"
#include "displays/terminal/TerminalType.h"
#include "platform/Errors.h"
#include "platform/ScreenMeaning.h"
#include "platform/SteadyClock.h"
#include "text/Cp862.h"

#undef timeout

namespace zorvin {

namespace {

constexpr int kNeedColumns = 80;
constexpr int kNeedRows = ScreenView::kRows;
// What the notice offers where a desktop is at hand.
constexpr const char* kWindowCommand = "zorvin --display=window";
// How long a terminal asked to grow is given to do it.
constexpr int kGrowWaitMs = 500;

// Terminals that reorder right-to-left text themselves (VTE) are asked to show cells in the
// order they are sent: BiDi support mode reset is the explicit mode. Others ignore it.
constexpr const char* kBidiExplicit = "\x1b[8l";
constexpr const char* kBidiImplicit = "\x1b[8h";

std::string capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return s;
}

// Straight to the terminal, in order with what curses has already flushed (putp would go
// through the C library's buffer and arrive late).
void sendRaw(const std::string& bytes) {
    std::fflush(stdout);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// What the orderly restore sends after curses has given the terminal back.
std::string gEndBytes = kBidiImplicit;

void orderlyRestore() {
    if (!isendwin()) {
        endwin();
    }
    sendRaw(gEndBytes);
}

}  // namespace

TerminalOutput::TerminalOutput(const TerminalOptions& options)
    : bidi_(options.bidi), offerWindow_(options.offerWindow), cells_(options.bidi) {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        throw FatalError(
            "the terminal display needs a terminal on standard input and output "
            "(use --display=headless otherwise)");
    }
    // Only the character set matters here (for curses and wcwidth); loading every other part
    // of the user's locale would cost a dozen files at each start and change nothing shown.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // The glyphs are sent as UTF-8 whatever the locale says; today's terminals expect it.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    cells_.loadGlyphs();
    damage_.invalidate();

    terminal_guard::saveOriginalMode();
    if (const char* term = std::getenv("TERM"); term == nullptr || *term == '\0') {
        throw FatalError(std::string("TERM is not set, so the terminal's type is unknown (set it, "
                                     "say TERM=xterm-256color") +
                         (offerWindow_ ? ", or open the drill in a window of its own: "
                                         "--display=window)"
                                       : ")"));
    }
    // An unknown terminal type is found out without newterm, which leaks what it had set up.
    if (!terminalTypeKnown(STDOUT_FILENO)) {
        const char* name = std::getenv("TERM");
        throw FatalError(std::string("cannot use the terminal type \"") +
                         (name != nullptr ? name : "") + "\"");
    }
    term_ = newterm(nullptr, stdout, stdin);
    if (term_ == nullptr) {
        const char* name = std::getenv("TERM");
        throw FatalError(std::string("cannot use the terminal type \"") +
                         (name != nullptr ? name : "") + "\"");
    }
    set_term(term_);
    if (capability("cup").empty()) {
        endwin();
        delscreen(term_);
        term_ = nullptr;
        const char* name = std::getenv("TERM");
        throw FatalError(std::string("the terminal type \"") + (name != nullptr ? name : "") +
                         "\" cannot place the cursor (use --display=headless)");
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // finish every update even while keys arrive
    leaveok(stdscr, TRUE);
    curs_set(0);
    cursorShown_ = false;
    cells_.setUpColours();
    sendRaw(startBytes());

    gEndBytes = kBidiImplicit + bidiEndBytes(bidi_);
    std::string restore =
        capability("sgr0") + capability("cnorm") + capability("rmcup") + gEndBytes;
    terminal_guard::arm(restore, orderlyRestore);
    if (options.askToGrow) {
        askToGrow();
    }
    relayout();
}

void TerminalOutput::askToGrow() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0 ||
        (ws.ws_row >= kNeedRows && ws.ws_col >= kNeedColumns)) {
        return;
    }
    // Never smaller than it is: a wide terminal a row short keeps its width.
    const int rows = std::max<int>(ws.ws_row, kNeedRows);
    const int cols = std::max<int>(ws.ws_col, kNeedColumns);
    sendRaw("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
    // The terminal asks its window manager, which may refuse; the notice follows if it has not
    // grown by then.
    const std::uint64_t until = steadyMs() + kGrowWaitMs;
    for (std::uint64_t now = steadyMs(); now < until; now = steadyMs()) {
        pollfd fd{terminal_guard::wakeFd(), POLLIN, 0};
        ::poll(&fd, fd.fd >= 0 ? 1 : 0, static_cast<int>(until - now));
        terminal_guard::takeEvents();
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row >= kNeedRows &&
            ws.ws_col >= kNeedColumns) {
            return;
        }
    }
}

TerminalOutput::~TerminalOutput() {
    terminal_guard::restore();
    if (term_ != nullptr) {
        delscreen(term_);
    }
}

std::string TerminalOutput::startBytes() const {
    return kBidiExplicit + bidiStartBytes(bidi_);
}

void TerminalOutput::present() {
    if (screen_ == nullptr || tooSmall_) {
        return;
    }
    const int left = (COLS - width_) / 2;
    const int top = (LINES - kNeedRows) / 2;
    const render::CellView view = render::viewOf(*screen_, copy_);
    damage_.update(view);
    bool changed = false;
    const auto columns = static_cast<std::size_t>(std::min(view.columns, width_));
    for (int row = 0; row < kNeedRows; ++row) {
        const render::ColumnSpan span = damage_.row(row);
        if (span.empty() || span.first >= static_cast<int>(columns)) {
            continue;
        }
        changed = true;
        const std::size_t start =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(view.columns);
        std::span<const Cell> cells = view.cells.subspan(start, columns);
        std::span<const CellPoints> points = view.points.subspan(start, columns);
        if (reordersRows(bidi_)) {
            // The terminal's order moves letters away from the cells that changed: the whole
            // row goes out, and curses sends only what differs from what the terminal shows.
            std::copy(cells.begin(), cells.end(), rowCells_.begin());
            std::copy(points.begin(), points.end(), rowPoints_.begin());
            prepareRow(bidi_, std::span(rowCells_).first(columns),
                       std::span(rowPoints_).first(columns));
            for (std::size_t col = 0; col < columns; ++col) {
                cells_.draw(left + static_cast<int>(col), top + row, rowCells_[col],
                            rowPoints_[col]);
            }
            continue;
        }
        for (int col = span.first; col <= span.last && col < static_cast<int>(columns); ++col) {
            if (damage_.changed(col, row)) {
                const auto at = static_cast<std::size_t>(col);
                cells_.draw(left + col, top + row, cells[at], points[at]);
            }
        }
    }
    const CursorState cursor = screen_->cursor();
    if (cursor.visible != cursorShown_) {
        curs_set(cursor.visible ? 1 : 0);
        cursorShown_ = cursor.visible;
        changed = true;
    }
    // Screen readers and braille displays follow the terminal's cursor, shown or not: it is
    // kept where the screen's meaning says the pupil is (the highlighted line, the answers,
    // the question), else where the program's own shown cursor stands.
    const ScreenMeaning& meaning = screen_->meaning();
    int col = -1;
    int row = -1;
    if (meaning.focusCol >= 0 && meaning.focusRow >= 0) {
        col = std::min(meaning.focusCol, width_ - 1);
        row = std::min(meaning.focusRow, kNeedRows - 1);
    } else if (cursor.visible) {
        col = cursor.col;
        row = cursor.row;
    }
    const bool placed = col >= 0;
    if (placed != cursorPlaced_) {
        leaveok(stdscr, placed ? FALSE : TRUE);
        cursorPlaced_ = placed;
        changed = true;
    }
    if (placed) {
        wmove(stdscr, top + row, left + col);
        changed = changed || cursor.visible || col != placedCol_ || row != placedRow_;
        placedCol_ = col;
        placedRow_ = row;
    }
    if (changed) {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TerminalOutput::showNotice() {
    werase(stdscr);
    const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
    // The Hebrew lines stand in screen order, as every text of the program, and go out through
    // the same per-terminal handling as the cells.
    std::vector<std::string> lines = {
        "Please make this terminal larger:",
        "Zorvin needs at least 80 x 25,",
        "this one is " + size + ".",
        "Press Esc to leave.",
        "",
        std::string(":ףוסמה תא לידגהל שי"_cp),
        std::string("80 x 25 תוחפל הכירצ תינכתה"_cp),
        size + std::string(" :הז ףוסמ לש ולדוג"_cp),
        std::string(".תאצל ידכ Esc לע ץוחלל שי"_cp),
    };
    if (offerWindow_) {
        lines.insert(lines.begin() + 4, "Or open it in a window of its own:");
        lines.insert(lines.begin() + 5, kWindowCommand);
        lines.emplace_back(":הלשמ ןולחב התוא חותפל םג רשפא"_cp);
        lines.emplace_back(kWindowCommand);
    }
    const int count = static_cast<int>(lines.size());
    constexpr std::uint8_t kNoticeAttr = 0x07;
    const int top = std::max(0, (LINES - count) / 2);
    std::vector<Cell> cells;
    for (int i = 0; i < count && top + i < LINES; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i)];
        const int x = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
        const auto shown =
            static_cast<std::size_t>(std::clamp(COLS - x, 0, static_cast<int>(text.size())));
        cells.clear();
        for (std::size_t k = 0; k < shown; ++k) {
            cells.push_back({static_cast<std::uint8_t>(text[k]), kNoticeAttr});
        }
        prepareRow(bidi_, cells, {});
        for (std::size_t k = 0; k < cells.size(); ++k) {
            cells_.draw(x + static_cast<int>(k), top + i, cells[k]);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalOutput::relayout() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    werase(stdscr);
    clearok(curscr, TRUE);
    damage_.invalidate();
    tooSmall_ = COLS < kNeedColumns || LINES < kNeedRows;
    if (tooSmall_) {
        showNotice();
    } else {
        present();
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TerminalOutput::resume() {
    // The stop handler gave the terminal back to the shell; take it again and repaint.
    reset_prog_mode();
    sendRaw(capability("smcup") + startBytes());
    const bool visible = screen_ != nullptr && screen_->cursor().visible;
    curs_set(visible ? 1 : 0);  // the cursor state sent out again
    cursorShown_ = visible;
    terminal_guard::rearm();
    relayout();
}

void TerminalOutput::setMode(int columns) {
    width_ = columns == 40 ? 40 : 80;
    if (!tooSmall_) {
        werase(stdscr);
        damage_.invalidate();
    }
}

void TerminalOutput::bell() {
    present();
    beep();
}

}  // namespace zorvin
