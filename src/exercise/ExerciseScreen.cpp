#include "exercise/ExerciseScreen.h"

#include <string>

#include "exercise/ExerciseLayout.h"
#include "exercise/ExerciseTexts.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

constexpr Attr kScreenAttr = 0x10;
constexpr Attr kTitleAttr = 0x74;

std::string passageTitle(const ChosenPassage& chosen) {
    std::string title(chosen.title());
    trimSpaces(title, true, true);
    return title;
}

}  // namespace

std::string titleRowText(std::string_view title, int screenWidth) {
    std::string text = std::string(title) + std::string(texts::titleLabel());
    // The label is read first and is kept whole; the title loses its stored beginning, the end
    // of its reading.
    const auto room = static_cast<std::size_t>(layoutFor(screenWidth).titleRoom);
    if (const std::size_t chars = charCount(text); chars > room) {
        text.erase(0, bytesOfChars(text, chars - room));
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

PaneCorners drawExerciseScreen(Console console, const ChosenPassage& chosen) {
    Screen& screen = console.screen;
    console.setTextMode(chosen.passage.screenWidth == 40 ? 40 : 80);
    screen.hideCursor();
    const int w = screen.width();

    screen.setWindow(1, 1, w, Screen::kRows);
    screen.currentAttr = kScreenAttr;
    screen.clearWindow();
    writeCentered(screen, 1, titleRowText(passageTitle(chosen), w), kTitleAttr);
    const std::string hints = keyHintText(w, console.platform.keepsF10());
    if (w >= 80) {
        writeCentered(screen, Screen::kRows, hints, kTitleAttr);
    } else {
        // 39 characters: one more than centring allows, so the row is written from the
        // screen's first column (the right-counted column of its last character is then
        // negative, which the writer allows).
        writeMarkedRight(screen, w - 2 - static_cast<int>(hints.size()), Screen::kRows, hints,
                         kTitleAttr);
    }

    const ScreenLayout layout = layoutFor(w);
    openBox(console, layout.textFrameTL, layout.textFrameBR, kPaneBoxAttr, {},
            {texts::textPaneFooter(), Align::Centre, kPaneBoxAttr});
    const Attr questionAttr = static_cast<Attr>(kAnswerAttrs[0] + 0x0F);
    openBox(console, layout.questionFrameTL, layout.questionFrameBR, questionAttr, {},
            {texts::questionPaneFooter(), Align::Centre, questionAttr});
    return layout.panes();
}

}  // namespace zorvin
