#include "opening/OpeningScreen.h"

#include <string>

#include "platform/TextFile.h"
#include "screen/Meaning.h"

namespace zorvin {

namespace {

constexpr int kUpperBase = 5;  // magenta
constexpr int kLowerBase = 0;  // black: the lower text shows only where markup colours it
constexpr std::size_t kMaxLine = 255;

// The colour a markup character selects, or -1 for a character that is shown.
int markupColour(char c) {
    switch (c) {
        case '~':
            return 4;
        case '@':
            return 1;
        case '#':
            return 12;
        case '$':
            return 5;
        case '^':
            return 13;
        case '&':
            return 0;
        case '*':
            return 15;
        case '|':
            return 7;
        default:
            return -1;
    }
}

// Codes that the console acts on instead of showing them.
bool isConsoleControl(std::uint8_t c) {
    return c == console::kBell || c == console::kBackspace || c == console::kLineFeed ||
           c == console::kReturn;
}

// Shows ch at the cursor the way console output shows any character, moving the cursor on
// (and scrolling at the window's last cell). A control code in the file is shown as its glyph
// rather than ringing the bell or moving the cursor.
void showAtCursor(Screen& screen, std::uint8_t ch) {
    if (!isConsoleControl(ch)) {
        screen.writeChar(ch);
        return;
    }
    const int col = screen.cursorScreenCol();
    int row = screen.cursorScreenRow();
    const bool scrolls = col == screen.windowRight() && row == screen.windowBottom();
    screen.writeChar(' ');
    if (scrolls) {
        --row;
    }
    if (row >= screen.windowTop()) {
        screen.setChar(col, row, ch);
    }
}

}  // namespace

void drawOpeningFrame(Screen& screen, int x1, int y1, int x2, int y2, Attr attr) {
    screen.setWindow(x1, y1, x2, y2);
    screen.currentAttr = attr;
    screen.clearWindow();
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    const std::string across(static_cast<std::size_t>(w - 2), static_cast<char>(205));
    const std::string inside(static_cast<std::size_t>(w - 2), ' ');
    screen.writeChar(201);
    screen.write(across);
    screen.writeChar(187);
    for (int r = 2; r <= h - 1; ++r) {
        screen.writeChar(186);
        screen.write(inside);
        screen.writeChar(186);
    }
    screen.writeChar(200);
    screen.write(across);
    // Console output into the last cell would scroll the frame, so that corner is put there
    // straight; it keeps the attribute of the clear.
    screen.setChar(x2, y2, 188);
}

void writeColoured(Screen& screen, int x, int row, std::string_view text, int base) {
    if (row < 1 || row > screen.windowHeight()) {
        return;
    }
    int colour = base;
    for (char c : text) {
        const int markup = markupColour(c);
        if (markup >= 0) {
            colour = colour == markup ? base : markup;
            continue;
        }
        if (x < 1 || x > screen.windowWidth()) {
            return;
        }
        screen.gotoXY(x, row);
        screen.currentAttr = static_cast<Attr>((screen.currentAttr & 0xF0) | (colour & 0x0F));
        showAtCursor(screen, static_cast<std::uint8_t>(c));
        ++x;
    }
}

void showOpeningScreen(Screen& screen, const SupportFiles& support) {
    screen.setWindow(1, 1, 40, 25);
    screen.currentAttr = 0x77;
    screen.clearWindow();
    for (int i = 1; i <= 6; ++i) {
        drawOpeningFrame(screen, i, i, 41 - i, 26 - i, static_cast<Attr>(0x09 + i));
    }
    screen.setWindow(8, 8, 33, 18);

    const std::string path =
        support.openingText.empty() ? std::string("kelvra.2") : support.openingText;
    TextFile file;
    file.openOrFail(path);
    int row = 1;
    while (!file.eof()) {
        const std::string line = file.readLine(kMaxLine);
        if (line.find("^^") != std::string::npos) {
            screen.setWindow(4, 23, 36, 25);
            row = 1;
            while (!file.eof()) {
                writeColoured(screen, 1, row, file.readLine(kMaxLine), kLowerBase);
                ++row;
            }
            break;
        }
        writeColoured(screen, 1, row, line, kUpperBase);
        ++row;
    }
    file.close();
    ScreenMeaning& meaning = screen.meaning();
    meaning = {};
    meaning.kind = ScreenKind::Greeting;
    meaning.text = readingRows(screen, 8, 8, 33, 18);
    for (std::string& lower : readingRows(screen, 4, 23, 36, 25)) {
        meaning.text.push_back(std::move(lower));
    }
}

}  // namespace zorvin
