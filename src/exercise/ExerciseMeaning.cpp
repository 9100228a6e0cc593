#include "exercise/ExerciseMeaning.h"

#include "exercise/ExerciseTexts.h"
#include "platform/KeyCodes.h"
#include "screen/Meaning.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

std::string titleOf(const Screen& screen, const ChosenPassage& chosen) {
    return readingOf(screen, chosen.title());
}

// Lines 1 to last, whole, then the part of line `last + 1` before tag (in reading order).
std::vector<std::string> revealedLines(const Screen& screen, const Passage& passage, int whole,
                                       int partial, const std::string& tag) {
    std::vector<std::string> lines;
    for (int n = 1; n <= whole && n <= passage.lineCount; ++n) {
        std::string line = readingOf(screen, passage.line(n), Markup::Passage);
        if (line.find("^^^") != std::string::npos) {
            break;
        }
        lines.push_back(std::move(line));
    }
    if (partial >= 1 && partial <= passage.lineCount) {
        const std::string_view line = passage.line(partial);
        const int tagPos = posOf(line, tag);
        if (tagPos > 0) {
            const auto from = static_cast<std::size_t>(tagPos - 1) + tag.size();
            std::string shown = readingOf(screen, line.substr(from), Markup::Passage);
            // The gap that waits stands where the reader's eye is: after the text so far.
            shown += shown.empty() ? "____" : " ____";
            lines.push_back(std::move(shown));
        }
    }
    return lines;
}

}  // namespace

void tellPassage(Screen& screen, const ChosenPassage& chosen, const ExerciseState& ex,
                 const PaneCorners& panes, const AnswerOrder* order) {
    ScreenMeaning& meaning = screen.meaning();
    meaning = {};
    meaning.kind = ScreenKind::Passage;
    meaning.title = titleOf(screen, chosen);
    meaning.text = revealedLines(screen, chosen.passage, ex.currentLine - 1, ex.currentLine,
                                 gapTag(ex.currentGap));
    if (order == nullptr) {
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        const int top = cornerRow(panes.questionPaneTL) + 2 * i - 2;
        const int answer = (*order)[static_cast<std::size_t>(i)];
        const auto& stored = chosen.passage.answerTexts[static_cast<std::size_t>(ex.currentGap)]
                                                       [static_cast<std::size_t>(answer)];
        // The answer's "." is the window's number label, which the choice gives apart.
        std::string text = readingOf(screen, textOf(stored));
        const auto start = text.find_first_not_of(". ");
        text.erase(0, start == std::string::npos ? text.size() : start);
        meaning.choices.push_back(makeChoice(
            i, std::move(text),
            placeOf(cornerCol(panes.questionPaneTL), top, cornerCol(panes.questionPaneBR), top + 1),
            {'0' + i}));
    }
    // Where the first answer window's text begins as it is read, from the right.
    meaning.focusCol = cornerCol(panes.questionPaneBR) - 9;
    meaning.focusRow = cornerRow(panes.questionPaneTL) - 1;
}

void tellReview(Screen& screen, const ChosenPassage& chosen) {
    ScreenMeaning& meaning = screen.meaning();
    meaning = {};
    meaning.kind = ScreenKind::Review;
    meaning.title = titleOf(screen, chosen);
    meaning.text = revealedLines(screen, chosen.passage, chosen.passage.lineCount, 0, {});
    meaning.message = readingOf(screen, texts::reviewHint());
}

void tellBoard(Screen& screen, const std::vector<std::pair<std::string, int>>& rows,
               std::string_view closing) {
    ScreenMeaning& meaning = screen.meaning();
    meaning = {};
    meaning.kind = ScreenKind::Board;
    meaning.title = readingOf(screen, texts::boardTitle());
    for (const auto& [label, figure] : rows) {
        // The board lines its colons up with blanks and shows a percent sign beside the
        // figure; a reader is given the words and the figure with its sign.
        std::string words;
        bool percent = false;
        for (const char c : readingOf(screen, label)) {
            if (c == '%') {
                percent = true;
            } else if (c == ':' || c == ' ') {
                if (!words.empty() && words.back() != ' ') {
                    words.push_back(' ');
                }
            } else {
                words.push_back(c);
            }
        }
        while (!words.empty() && words.back() == ' ') {
            words.pop_back();
        }
        meaning.board.push_back({std::move(words), std::to_string(figure) + (percent ? "%" : "")});
    }
    meaning.message = readingOf(screen, closing);
    meaning.messageTitle = readingOf(screen, texts::boardFooter());
    meaning.choices = {makeChoice(1, meaning.messageTitle, kNoPlace, {keys::kEnter})};
}

}  // namespace zorvin
