#include "exercise/ExerciseScreen.h"

#include <string>

#include "exercise/ExerciseLayout.h"
#include "exercise/ExerciseTexts.h"
#include "model/Program.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

constexpr Attr kScreenAttr = 0x10;
constexpr Attr kTitleAttr = 0x74;
constexpr CornerXY kOneCell = 0x0101;

std::string passageTitle(const Program& program) {
    const int n = program.selectedPassage;
    if (n < 1 || n > kMaxPassages) {
        return {};
    }
    std::string title(textOf(program.catalogue.passageTitles[static_cast<std::size_t>(n)]));
    trimSpaces(title, true, true);
    return title;
}

}  // namespace

std::string titleRowText(std::string_view title, int screenWidth) {
    std::string text = std::string(title) + std::string(texts::titleLabel());
    // A centred text has room for screenWidth - 2 characters. The label is read first and is
    // kept whole; the title loses its stored beginning, the end of its reading.
    const auto room = static_cast<std::size_t>(screenWidth - 2);
    if (text.size() > room) {
        text.erase(0, text.size() - room);
    }
    return text;
}

std::string keyHintText(int screenWidth, bool tabForF10) {
    std::string text(tabForF10 ? texts::keyHintsTab() : texts::keyHints());
    if (screenWidth >= 80) {
        return text;
    }
    // Narrow screens: the same three keys with two blanks between them.
    std::string out;
    int blanks = 0;
    for (char c : text) {
        blanks = c == ' ' ? blanks + 1 : 0;
        if (blanks <= 2) {
            out.push_back(c);
        }
    }
    return out;
}

void drawExerciseScreen(Program& program) {
    Screen& screen = program.screen;
    program.console().setTextMode(program.passage.screenWidth == 40 ? 40 : 80);
    screen.hideCursor();
    const int w = screen.width();

    screen.setWindow(1, 1, w, Screen::kRows);
    screen.currentAttr = kScreenAttr;
    screen.clearWindow();
    writeCentered(screen, 1, titleRowText(passageTitle(program), w), kTitleAttr);
    const std::string hints = keyHintText(w, program.tabForF10);
    if (w >= 80) {
        writeCentered(screen, Screen::kRows, hints, kTitleAttr);
    } else {
        // 39 characters: one more than centring allows, so the row is written from the
        // screen's first column (the right-counted column of its last character is then
        // negative, which the writer allows).
        writeMarkedRight(screen, w - 2 - static_cast<int>(hints.size()), Screen::kRows, hints,
                         kTitleAttr);
    }

    PaneCorners& panes = program.panes;
    panes.textPaneTL = cornerXY(1, 2);
    panes.textPaneBR = cornerXY(w, 16);
    panes.questionPaneTL = cornerXY(1, 17);
    panes.questionPaneBR = cornerXY(w, 24);

    openBox(program.console(), panes.textPaneTL, panes.textPaneBR, kPaneBoxAttr, {}, kAlignCentre,
            kPaneBoxAttr, texts::textPaneFooter(), kAlignCentre, kPaneBoxAttr);
    panes.textPaneTL = static_cast<CornerXY>(panes.textPaneTL + kOneCell);
    panes.textPaneBR = static_cast<CornerXY>(panes.textPaneBR - kOneCell);

    const Attr questionAttr = static_cast<Attr>(kAnswerAttrs[0] + 0x0F);
    openBox(program.console(), panes.questionPaneTL, panes.questionPaneBR, questionAttr, {},
            kAlignCentre, questionAttr, texts::questionPaneFooter(), kAlignCentre, questionAttr);
    panes.questionPaneTL = static_cast<CornerXY>(panes.questionPaneTL + kOneCell);
    panes.questionPaneBR = static_cast<CornerXY>(panes.questionPaneBR - kOneCell);
}

}  // namespace zorvin
