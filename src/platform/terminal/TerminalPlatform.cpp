#include "platform/terminal/TerminalPlatform.h"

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
#include <chrono>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <span>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/ScreenView.h"
#include "platform/sound/ToneGenerator.h"
#include "platform/terminal/BidiOutput.h"
#include "platform/terminal/CellDiff.h"
#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/TerminalGuard.h"
#include "platform/terminal/TerminalType.h"
#include "screen/Cp862.h"

#undef timeout

namespace zorvin {

namespace {

constexpr int kNeedColumns = 80;
constexpr int kNeedRows = ScreenView::kRows;
constexpr int kMaxColumns = 80;
// How long a key test that finds nothing waits before it answers, so that a polling loop
// sleeps in the kernel instead of spinning; a key typed meanwhile ends the wait at once. A key
// test among other work (the splash between its banner steps) waits briefly; one that follows
// another key test with nothing in between is a loop that does nothing but wait, and waits
// longer.
constexpr int kKeyTestWaitMs = 10;
constexpr int kKeyTestLoopWaitMs = 100;
// Without the wake-up pipe (no descriptor was left for it, say under "ulimit -n 4") a signal
// still cuts a wait short, and waits are kept this short to see one that came just before.
constexpr int kNoPipeWaitMs = 100;

// Terminals that reorder right-to-left text themselves (VTE) are asked to show cells in the
// order they are sent: BiDi support mode reset is the explicit mode. Others ignore it.
constexpr const char* kBidiExplicit = "\x1b[8l";
constexpr const char* kBidiImplicit = "\x1b[8h";

std::uint64_t nowUs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t nowMs() {
    return nowUs() / 1000;
}

// The deadline ms milliseconds from now, in microseconds.
std::uint64_t deadlineIn(int ms) {
    return nowUs() + static_cast<std::uint64_t>(std::max(0, ms)) * 1000;
}

std::string capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return s;
}

// The PC colour numbers against the curses ones.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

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

class TerminalPlatform : public Platform {
  public:
    explicit TerminalPlatform(const TerminalOptions& options);
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    void attach(const ScreenView& screen) override { screen_ = &screen; }
    void setMode(int columns) override;
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override;
    void frameDrawn() override;

  private:
    void setUpColours();
    void present();
    void drawCell(int x, int y, std::uint8_t ch, std::uint8_t attr);
    std::string startBytes() const { return kBidiExplicit + bidiStartBytes(options_.bidi); }
    short pairFor(int fg, int bg) const;
    void showNotice();
    void relayout();
    void resume();
    void handleEvents();
    // Waits up to timeoutMs (-1: for ever) for input or a wake-up, and takes in what came.
    void pump(int timeoutMs);
    void sleepUntil(std::uint64_t deadlineUs);
    void forgetShadow() { std::fill(shadow_.begin(), shadow_.end(), kUnknownCell); }

    TerminalOptions options_;
    SCREEN* term_ = nullptr;
    const ScreenView* screen_ = nullptr;
    int width_ = 80;
    bool cursorShown_ = true;
    bool tooSmall_ = false;
    // The call before this one was a key test that found nothing.
    bool lastWasKeyTest_ = false;
    bool sixteenColours_ = false;
    bool colours_ = false;
    std::array<wchar_t, 256> glyphs_{};
    // What each cell showed when last presented.
    std::vector<std::uint32_t> shadow_ =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kNeedRows * kMaxColumns));
    KeyDecoder keys_;
    ToneGenerator tone_;
};

TerminalPlatform::TerminalPlatform(const TerminalOptions& options)
    : options_(options), tone_(options.mute) {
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
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const auto cp = static_cast<wchar_t>(kCp862ToUnicode[i]);
        // A glyph the terminal would draw wider or narrower than one cell would shift the row.
        glyphs_[i] = ::wcwidth(cp) == 1 ? cp : L'?';
    }
    forgetShadow();

    terminal_guard::saveOriginalMode();
    if (const char* term = std::getenv("TERM"); term == nullptr || *term == '\0') {
        throw FatalError(
            "TERM is not set, so the terminal's type is unknown (set it, say TERM=xterm-256color, "
            "or use --display=headless)");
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
    setUpColours();
    sendRaw(startBytes());

    gEndBytes = kBidiImplicit + bidiEndBytes(options_.bidi);
    std::string restore =
        capability("sgr0") + capability("cnorm") + capability("rmcup") + gEndBytes;
    terminal_guard::arm(restore, orderlyRestore);
    relayout();
}

TerminalPlatform::~TerminalPlatform() {
    tone_.idle();
    terminal_guard::restore();
    if (term_ != nullptr) {
        delscreen(term_);
    }
}

void TerminalPlatform::setUpColours() {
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

short TerminalPlatform::pairFor(int fg, int bg) const {
    if (sixteenColours_) {
        return static_cast<short>(1 + fg * 8 + bg);
    }
    // Eight colours: 64 pairs at most, and pair 0 is the terminal's own default colours, so
    // black on black goes without a pair of its own (see drawCell).
    return static_cast<short>((fg & 7) * 8 + bg);
}

void TerminalPlatform::drawCell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    attr_t a = A_NORMAL;
    if ((attr & 0x80) != 0) {
        a |= A_BLINK;
    }
    short pair = 0;
    if (colours_) {
        pair = pairFor(fg, bg);
        if (!sixteenColours_ && (fg & 8) != 0) {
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
    const wchar_t text[3] = {glyphs_[ch], marksAfter(options_.bidi, ch) ? kLeftToRightMark : L'\0',
                             L'\0'};
    cchar_t cell;
    setcchar(&cell, text, a, pair, nullptr);
    mvwadd_wch(stdscr, y, x, &cell);
}

void TerminalPlatform::present() {
    if (screen_ == nullptr || tooSmall_) {
        return;
    }
    const int left = (COLS - width_) / 2;
    const int top = (LINES - kNeedRows) / 2;
    bool changed = false;
    std::array<std::uint32_t, kMaxColumns> rowCells{};
    std::vector<CellRun> runs;
    for (int row = 1; row <= kNeedRows; ++row) {
        const auto cells = screen_->row(row - 1).first(
            std::min(screen_->row(row - 1).size(), static_cast<std::size_t>(width_)));
        const std::span<std::uint32_t> line(rowCells.data(), cells.size());
        for (std::size_t col = 0; col < cells.size(); ++col) {
            line[col] = static_cast<std::uint32_t>(cells[col].ch) |
                        (static_cast<std::uint32_t>(cells[col].attr) << 8);
        }
        prepareRow(options_.bidi, line);
        const std::span<std::uint32_t> shown(
            shadow_.data() + static_cast<std::size_t>((row - 1) * kMaxColumns), line.size());
        runs.clear();
        changedRuns(shown, line, runs);
        for (const CellRun& run : runs) {
            for (std::size_t k = 0; k < run.cells.size(); ++k) {
                const std::uint32_t cell = run.cells[k];
                drawCell(left + run.col + static_cast<int>(k), top + row - 1,
                         static_cast<std::uint8_t>(cell & 0xFF),
                         static_cast<std::uint8_t>(cell >> 8));
            }
            changed = true;
        }
    }
    const CursorState cursor = screen_->cursor();
    if (cursor.visible != cursorShown_) {
        curs_set(cursor.visible ? 1 : 0);
        leaveok(stdscr, cursor.visible ? FALSE : TRUE);
        cursorShown_ = cursor.visible;
        changed = true;
    }
    if (cursor.visible) {
        wmove(stdscr, top + cursor.row, left + cursor.col);
        changed = true;
    }
    if (changed) {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TerminalPlatform::showNotice() {
    werase(stdscr);
    const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
    // The Hebrew lines stand in screen order, as every text of the program, and go out through
    // the same per-terminal handling as the cells.
    const std::string lines[] = {
        "Please make this terminal larger:",
        "Zorvin needs at least 80 x 25,",
        "this one is " + size + ".",
        "",
        std::string(":ףוסמה תא לידגהל שי"_cp),
        std::string("80 x 25 תוחפל הכירצ תינכתה"_cp),
        size + std::string(" :הז ףוסמ לש ולדוג"_cp),
    };
    constexpr int kLines = static_cast<int>(std::size(lines));
    constexpr std::uint8_t kNoticeAttr = 0x07;
    const int top = std::max(0, (LINES - kLines) / 2);
    std::vector<std::uint32_t> cells;
    for (int i = 0; i < kLines && top + i < LINES; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i)];
        const int x = std::max(0, (COLS - static_cast<int>(text.size())) / 2);
        const auto shown =
            static_cast<std::size_t>(std::clamp(COLS - x, 0, static_cast<int>(text.size())));
        cells.clear();
        for (std::size_t k = 0; k < shown; ++k) {
            cells.push_back(static_cast<std::uint8_t>(text[k]) | (kNoticeAttr << 8));
        }
        prepareRow(options_.bidi, cells);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            drawCell(x + static_cast<int>(k), top + i, static_cast<std::uint8_t>(cells[k] & 0xFF),
                     kNoticeAttr);
        }
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalPlatform::relayout() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    werase(stdscr);
    clearok(curscr, TRUE);
    forgetShadow();
    tooSmall_ = COLS < kNeedColumns || LINES < kNeedRows;
    if (tooSmall_) {
        showNotice();
    } else {
        present();
        wnoutrefresh(stdscr);
        doupdate();
    }
}

void TerminalPlatform::resume() {
    // The stop handler gave the terminal back to the shell; take it again and repaint.
    reset_prog_mode();
    sendRaw(capability("smcup") + startBytes());
    const bool visible = screen_ != nullptr && screen_->cursor().visible;
    curs_set(visible ? 1 : 0);  // the cursor state sent out again
    cursorShown_ = visible;
    terminal_guard::rearm();
    relayout();
}

void TerminalPlatform::handleEvents() {
    const auto events = terminal_guard::takeEvents();
    if (events.resumed) {
        resume();
    } else if (events.resized) {
        relayout();
    }
}

void TerminalPlatform::pump(int timeoutMs) {
    std::array<pollfd, 2> fds{};
    fds[0] = {STDIN_FILENO, POLLIN, 0};
    fds[1] = {terminal_guard::wakeFd(), POLLIN, 0};
    const bool piped = fds[1].fd >= 0;
    const nfds_t count = piped ? 2 : 1;
    if (!piped && (timeoutMs < 0 || timeoutMs > kNoPipeWaitMs)) {
        timeoutMs = kNoPipeWaitMs;
    }
    timespec ts{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    const int n = ::ppoll(fds.data(), count, timeoutMs < 0 ? nullptr : &ts, nullptr);
    if (n < 0 && errno != EINTR) {
        throw FatalError(std::string("waiting for the keyboard failed: ") + std::strerror(errno));
    }
    if (!piped || (n > 0 && fds[1].revents != 0)) {
        handleEvents();
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buf[256];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            throw FatalError("the terminal has gone away");
        }
        if (got > 0) {
            keys_.feed(std::string_view(buf, static_cast<std::size_t>(got)), nowMs());
        }
    }
    keys_.expire(nowMs());
    if (tooSmall_) {
        keys_.clear();  // keys typed at the notice would act on a screen nobody can see
    }
}

void TerminalPlatform::sleepUntil(std::uint64_t deadlineUs) {
    // Only wake-ups are watched here: typed keys wait in the terminal's buffer.
    for (;;) {
        const std::uint64_t now = nowUs();
        if (now >= deadlineUs) {
            return;
        }
        pollfd fd{terminal_guard::wakeFd(), POLLIN, 0};
        const auto left = static_cast<long>(
            fd.fd >= 0 ? deadlineUs - now
                       : std::min<std::uint64_t>(deadlineUs - now, kNoPipeWaitMs * 1000));
        timespec ts{left / 1000000L, (left % 1000000L) * 1000L};
        const int n = ::ppoll(&fd, fd.fd >= 0 ? 1 : 0, &ts, nullptr);
        if (n != 0 || fd.fd < 0) {
            handleEvents();
        }
    }
}

void TerminalPlatform::setMode(int columns) {
    width_ = columns == 40 ? 40 : 80;
    if (!tooSmall_) {
        werase(stdscr);
        forgetShadow();
    }
}

int TerminalPlatform::readKey() {
    lastWasKeyTest_ = false;
    present();
    tone_.idle();
    for (;;) {
        if (!tooSmall_ && keys_.hasKey()) {
            return keys_.nextKey();
        }
        pump(keys_.msUntilExpiry(nowMs()));
        present();
    }
}

bool TerminalPlatform::keyWaiting() {
    present();
    if (!tooSmall_ && keys_.hasKey()) {
        return true;
    }
    tone_.idle();
    const std::uint64_t until =
        nowMs() + static_cast<std::uint64_t>(lastWasKeyTest_ ? kKeyTestLoopWaitMs : kKeyTestWaitMs);
    lastWasKeyTest_ = true;
    for (;;) {
        const std::uint64_t now = nowMs();
        const int expiry = keys_.msUntilExpiry(now);
        const int left = now >= until ? 0 : static_cast<int>(until - now);
        pump(expiry >= 0 ? std::min(expiry, left) : left);
        present();
        if (!tooSmall_ && keys_.hasKey()) {
            return true;
        }
        if (nowMs() >= until && keys_.msUntilExpiry(nowMs()) != 0) {
            return false;
        }
    }
}

void TerminalPlatform::delay(int ms) {
    lastWasKeyTest_ = false;
    const std::uint64_t deadline = deadlineIn(ms);
    present();
    sleepUntil(deadline);
}

void TerminalPlatform::playTone(int hz, int ms) {
    lastWasKeyTest_ = false;
    const std::uint64_t deadline = deadlineIn(ms);
    present();
    tone_.start(hz, ms);
    sleepUntil(deadline);
}

void TerminalPlatform::bell() {
    present();
    beep();
}

std::uint32_t TerminalPlatform::clockMs() {
    // A steady clock, so that an exercise's time spent is right when the wall clock is set.
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TerminalPlatform::frameDrawn() {
    // Without pacing nobody could see the steps between, so only the final state is sent, by
    // the next wait.
    lastWasKeyTest_ = false;
    if (options_.animMs <= 0) {
        return;
    }
    const std::uint64_t deadline = deadlineIn(options_.animMs);
    present();
    sleepUntil(deadline);
}

}  // namespace

std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions& options) {
    return std::make_unique<TerminalPlatform>(options);
}

}  // namespace zorvin
