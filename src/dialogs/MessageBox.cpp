#include "dialogs/MessageBox.h"

#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/Meaning.h"
#include "screen/SaveRestore.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr Attr kBodyAttr = 0x74;  // red on light grey
constexpr Attr kBandAttr = 0x10;  // black on blue
constexpr int kBoxTop = 16;
constexpr int kLowerFirst = 14;
constexpr int kLowerCount = Screen::kRows - kLowerFirst + 1;

std::string_view continueFooter() {
    return "  ךישמהל ידכ שקמ לכ שקה  "_cp;
}

// The rows of body in reading order. Each "#" starts a further row below, taking the part
// before it, as the line writer lays out a two-part text; the part after the last "#" is
// read first. Lines that find no row of their own stay together, joined by blanks, on the
// last row.
std::vector<std::string> bodyRows(std::string_view body) {
    std::vector<std::string> rows;
    std::string_view rest = body;
    for (;;) {
        const auto hash = rest.rfind('#');
        if (hash == std::string_view::npos ||
            static_cast<int>(rows.size()) == kMaxMessageRows - 1) {
            break;
        }
        rows.emplace_back(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    std::string last(rest);
    for (char& c : last) {
        if (c == '#') {
            c = ' ';
        }
    }
    rows.push_back(std::move(last));
    return rows;
}

}  // namespace

void showMessage(Console console, std::string_view title, std::string_view body, Attr attr) {
    Screen& screen = console.screen;
    const int width = screen.width();
    const std::vector<std::string> rows = bodyRows(body);
    const int inside = static_cast<int>(rows.size());
    // The box takes the frame rows and the inside rows from row 16 down; the lower screen
    // moves down by the box's height below row 16 to make room.
    const int push = inside + 1;
    const CornerXY tl = cornerXY(5, kBoxTop);
    const CornerXY br = cornerXY(width - 5, kBoxTop + push);

    const ScreenBlock under = saveBlock(screen, tl, br);
    const RowsBlock lower = saveRows(screen, kLowerFirst, kLowerCount);
    const int movedCount = Screen::kRows - push - kBoxTop + 1;
    {
        const RowsBlock moved = saveRows(screen, kBoxTop, movedCount);
        restoreRows(screen, moved, kBoxTop + push, movedCount);
    }
    screen.setWindow(1, kBoxTop + 1, width, kBoxTop + push);
    screen.currentAttr = kBandAttr;
    screen.clearWindow();

    openBox(console, tl, br, attr, {title, Align::Right, attr},
            {continueFooter(), Align::Centre, attr});
    for (int row = 1; row <= inside; ++row) {
        writeMarkedRight(screen, 1, row, rows[static_cast<std::size_t>(row - 1)], kBodyAttr);
    }

    const MeaningScope scope(screen);
    ScreenMeaning& meaning = screen.meaning();
    meaning.kind = ScreenKind::Message;
    meaning.messageTitle = readingOf(screen, title);
    meaning.message = readingOf(screen, body);
    meaning.highlighted = 0;
    // Any key goes on: a tap on the box gives Enter.
    meaning.choices = {makeChoice(1, readingOf(screen, continueFooter()),
                                  placeOf(5, kBoxTop, width - 5, kBoxTop + push), {keys::kEnter})};
    meaning.focusCol = screen.windowLeft() - 1;
    meaning.focusRow = screen.windowTop() - 1;
    // One code only: an extended key's scan code is left for the caller's next reading.
    (void)console.platform.readKey();

    closeBox(console, tl, br, attr, under);
    restoreRows(screen, lower, kLowerFirst, kLowerCount);
}

}  // namespace zorvin
