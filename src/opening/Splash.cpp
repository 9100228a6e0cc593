#include "opening/Splash.h"

#include <cstddef>
#include <optional>

#include "platform/TextFile.h"
#include "screen/MarkedText.h"

namespace zorvin {

namespace {

constexpr int kColumns = 80;  // the splash always assumes the 80x25 screen
constexpr int kRows = 25;
constexpr std::uint8_t kBlock = 219;
constexpr Attr kWallAttr = 0x09;
constexpr Attr kRunAttr = 0x0E;
constexpr Attr kBannerAttr = 0x4E;
constexpr int kBannerShown = 78;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One decimal integer with an optional sign, after any blanks. It must stand alone: the
// character after its digits is a blank or the end of the line. Values beyond 16 bits are
// malformed, as the list holds 16-bit numbers.
std::optional<int> readNumber(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
        negative = line[pos] == '-';
        ++pos;
    }
    long value = 0;
    std::size_t digits = 0;
    while (pos < line.size() && isDigit(line[pos])) {
        if (value <= 32768) {
            value = value * 10 + (line[pos] - '0');
        }
        ++pos;
        ++digits;
    }
    if (digits == 0 || (pos < line.size() && !isBlank(line[pos]))) {
        return std::nullopt;
    }
    if (negative) {
        value = -value;
    }
    if (value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The run of one list line: row a div 80, columns (a mod 80) - 1 to (b mod 80) - 1, where a
// start column of -1 is the last cell of the row above. Counted as cells from the top-left
// corner, that is cells a - 1 to (a div 80) * 80 + (b mod 80) - 1.
void colourRun(Screen& screen, int a, int b) {
    if (a < 0 || b < 0) {
        return;
    }
    const int row = a / kColumns;
    const int start = a % kColumns - 1;
    const int end = b % kColumns - 1;
    if (start > end || row >= kRows) {
        return;
    }
    const long first = static_cast<long>(row) * kColumns + start;
    const long last = static_cast<long>(row) * kColumns + end;
    if (first < 0) {
        return;
    }
    for (long cell = first; cell <= last; ++cell) {
        screen.setByte(cell * 2 + 1, kRunAttr);
    }
}

void shift(Screen& screen, int& shown, int& column) {
    const std::string_view part = kSplashBanner.substr(0, static_cast<std::size_t>(shown));
    screen.gotoXY(column, 1);
    screen.write(part);
    screen.gotoXY(column, 20);
    screen.write(part);
    ++shown;
    --column;
    if (shown > kBannerShown) {
        shown = 1;
    }
    if (column < 1) {
        column = kBannerShown;
    }
}

}  // namespace

void colourSplashRuns(Screen& screen, const std::string& path) {
    TextFile list;
    if (path.empty() || !list.open(path)) {
        return;
    }
    std::string line;
    std::size_t pos = 0;
    // Blanks and line ends before a number are skipped, so a pair may stand on two lines; false
    // at the end of the file.
    auto toNumber = [&] {
        for (;;) {
            while (pos < line.size() && isBlank(line[pos])) {
                ++pos;
            }
            if (pos < line.size()) {
                return true;
            }
            if (list.eof()) {
                return false;
            }
            line = list.readLine(255);
            pos = 0;
        }
    };
    for (;;) {
        if (!toNumber()) {
            return;
        }
        const auto a = readNumber(line, pos);
        const auto b = a && toNumber() ? readNumber(line, pos) : std::nullopt;
        if (a && b) {
            colourRun(screen, *a, *b);
        }
        // The rest of the line of the second number (or of the malformed one) is skipped.
        pos = line.size();
    }
}

void showSplash(Console console, const SupportFiles& support) {
    Screen& screen = console.screen;
    Platform& platform = console.platform;

    screen.setWindow(1, 1, kColumns, kRows);
    screen.currentAttr = kWallAttr;
    screen.clearWindow();
    for (long cell = 0; cell < static_cast<long>(kRows - 1) * kColumns; ++cell) {
        screen.setByte(cell * 2, kBlock);
    }

    colourSplashRuns(screen, support.splashList);
    screen.meaning() = {};
    screen.meaning().kind = ScreenKind::Splash;
    screen.meaning().title = "Zorvin";

    screen.setWindow(1, 3, kColumns, kRows);
    screen.currentAttr = kBannerAttr;
    int shown = 1;
    int column = kBannerShown;
    bool firstPass = true;
    for (;;) {
        for (std::size_t j = 0; j < tuneFreqs.size(); ++j) {
            shift(screen, shown, column);
            shift(screen, shown, column);
            if (firstPass) {
                platform.playTone(tuneFreqs[j], tuneDurations[j]);
            } else {
                platform.delay(50);
            }
            shift(screen, shown, column);
            shift(screen, shown, column);
        }
        firstPass = false;
        if (platform.keyWaiting()) {
            break;
        }
    }
    // The key that ended the splash and anything typed ahead of it.
    while (platform.keyWaiting()) {
        platform.readKey();
    }
}

}  // namespace zorvin
