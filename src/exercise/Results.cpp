/*
 * Shows how an exercise went and, for a finished passage, offers to read it again. The figures
 * come from the counters that the question loop left in the exercise state, and are laid out by
 * one of two board writers according to the screen's width. The same rows are then told as the
 * screen's meaning, and a key is awaited. The review reuses the exercise's panes and key reader,
 * and overwrites currentLine and currentGap, so nothing after it can rely on their old values.
 */
#include "exercise/Results.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/YesNo.h"
#include "exercise/ExerciseMeaning.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/QuestionLoop.h"
#include "exercise/TextLayout.h"
#include "model/Program.h"
#include "platform/KeyCodes.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin {

namespace {

constexpr Attr kBoardAttr = 0x7F;
constexpr Attr kCountAttr = 0x70;
constexpr Attr kClosingAttr = 0x74;
constexpr Attr kReviewPaneAttr = 0x31;
constexpr Attr kReviewHintAttr = 0x3F;
constexpr Attr kReviewTextBoxAttr = 0x1E;

struct BoardLine {
    int figure;
    std::string_view label;
};

// On a narrow board a label keeps its colon and figure on one row and its first words (the
// last ones stored) on the row above; the colons of the labels are lined up as on the wide
// board.
struct NarrowLabel {
    std::string upper;  // empty when the label fits one row
    std::string colon;  // the stored beginning up to the colon: "%  :", "   :", ...
    std::string words;
};

// Runs of blanks count as one separator and give no empty words, so the padding inside the labels
// disappears here.
std::vector<std::string> wordsOf(std::string_view s) {
    std::vector<std::string> words;
    std::string word;
    for (char c : s) {
        if (c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Joins the words from index from up to, but not including, index to; an empty range gives an
// empty string.
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += words[i];
    }
    return out;
}

// A label of six words puts its last three stored words, the first ones read, on the upper row and
// the other three beside the colon. With three words or fewer everything stays on one row and
// upper is empty. Without a colon the whole label counts as words.
NarrowLabel narrowLabel(std::string_view label) {
    constexpr std::size_t kUpperWords = 3;
    NarrowLabel out;
    const auto colon = label.find(':');
    const std::size_t split = colon == std::string_view::npos ? 0 : colon + 1;
    out.colon = std::string(label.substr(0, split));
    const std::vector<std::string> words = wordsOf(label.substr(split));
    const std::size_t lowerEnd =
        words.size() > kUpperWords ? words.size() - kUpperWords : words.size();
    out.words = joined(words, 0, lowerEnd);
    out.upper = joined(words, lowerEnd, words.size());
    return out;
}

void writeWideBoard(Screen& screen, const std::array<BoardLine, 5>& lines,
                    std::string_view closing) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The figure goes before the label in storage and so stands at its left, where the reading
        // ends. The five lines fill rows 2 to 6, and the closing text starts at row 8.
        writeMarkedRight(screen, 2, static_cast<int>(i) + 2,
                         numberText(lines[i].figure) + std::string(lines[i].label), kCountAttr);
    }
    // A closing text of one file line too wide for its row goes on to the row below; one of
    // several lines is written as it stands, its parts placed by the line writer.
    const int room = layoutFor(screen.width()).closingRoom;
    if (closing.find('#') == std::string_view::npos &&
        markedWidth(closing, Markup::Writer) > room) {
        const std::vector<std::string> rows = wrapPart(closing, room, 2);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            writeMarkedRight(screen, 2, 8 + static_cast<int>(i), rows[i], kClosingAttr);
        }
        return;
    }
    writeMarkedRight(screen, 2, 8, closing, kClosingAttr);
}

void writeNarrowBoard(Screen& screen, const std::array<BoardLine, 5>& lines,
                      std::string_view closing) {
    std::array<NarrowLabel, 5> labels;
    std::size_t width = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        labels[i] = narrowLabel(lines[i].label);
        // The widest row sets the width, with one blank more, so the subtraction that gives the
        // padding below cannot fall under 1.
        width = std::max(width, labels[i].colon.size() + labels[i].words.size() + 1);
    }
    int row = 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const NarrowLabel& l = labels[i];
        if (!l.upper.empty()) {
            writeMarkedRight(screen, 2, row++, l.upper, kCountAttr);
        }
        // Rows are placed from the right, so the blanks between words and colon bring the colons
        // into one column. At a width of 22, a colon part of 4 and words of 5 get 13 blanks.
        const std::string pad(width - l.colon.size() - l.words.size(), ' ');
        writeMarkedRight(screen, 2, row++, numberText(lines[i].figure) + l.colon + pad + l.words,
                         kCountAttr);
    }
    // The closing text below, its file lines in order, each broken to the board's width.
    constexpr int kClosingRows = 3;
    const int room = screen.windowWidth() - 4;
    std::vector<std::string> rows;
    std::string_view rest = closing;
    for (;;) {
        // Each '#' ends a file line. After the last one find gives npos, substr takes all that is
        // left, and the loop stops; an empty closing text still passes through once.
        const auto hash = rest.find('#');
        std::string part(rest.substr(0, hash));
        trimSpaces(part, true, true);
        for (auto& r : wrapPart(part, room, kClosingRows)) {
            rows.push_back(std::move(r));
        }
        if (hash == std::string_view::npos) {
            break;
        }
        rest = rest.substr(hash + 1);
    }
    if (rows.size() > kClosingRows) {
        // What finds no row of its own goes on the last one, which the board's edge cuts.
        std::string last;
        // Goes from the last row down to the third, because the text read first must be stored
        // last. Five rows leave rows 0 and 1 as they are and join 4, 3 and 2 in that order.
        for (std::size_t i = rows.size(); i-- > kClosingRows - 1;) {
            last += rows[i];
            if (i > kClosingRows - 1) {
                last.push_back(' ');
            }
        }
        rows.resize(kClosingRows - 1);
        rows.push_back(std::move(last));
    }
    // Places the closing text in the window's last three rows: in a window 13 rows high it starts
    // at row 11.
    row = screen.windowHeight() - kClosingRows + 1;
    for (const auto& r : rows) {
        writeMarkedRight(screen, 2, row++, r, kClosingAttr);
    }
}

void runReview(Program& program) {
    Screen& screen = program.screen;
    ExerciseState& ex = program.exercise;
    const ScreenLayout layout = layoutFor(screen.width());
    screen.setWindow(1, 1, screen.width(), Screen::kRows);
    ex.currentLine = 1;
    // One past the last gap, so that no gap is still waiting and the pane can show the whole
    // passage.
    ex.currentGap = program.chosen.passage.questionCount + 1;

    openBox(program.console(), layout.questionFrameTL, layout.questionFrameBR, kReviewPaneAttr);
    writeCentered(screen, 3, texts::reviewHint(), kReviewHintAttr);

    // Both boxes use the frames of the same layout as the exercise screen, so program.panes still
    // tells where the text goes.
    openBox(program.console(), layout.textFrameTL, layout.textFrameBR, kReviewTextBoxAttr);

    drawPassagePane(screen, program.chosen.passage, ex, program.panes, kPaneAttr, kGapAttr);
    tellReview(screen, program.chosen);
    ex.reviewLine = ex.currentLine;
    // Scrolls up by 100, where the Up key scrolls by 1, to bring the review to the passage's
    // beginning.
    scrollPassagePane(screen, program.chosen.passage, ex, program.panes, 100, true);

    // Only Esc ends the review. Help, the dictionary and scrolling are handled inside the reader,
    // and the digits it returns are ignored here.
    while (readExerciseKey(program) != keys::kEsc) {
    }
}

}  // namespace

// Points are doubled to stay in whole numbers. With 7 gaps, 5 solved at once and 1 on the second
// try, it is 11 * 100 / 14, which gives 78.
int gradePercent(int firstTry, int secondTry, int questions) {
    if (questions <= 0) {
        return 0;
    }
    return (2 * firstTry + secondTry) * 100 / (2 * questions);
}

void showResults(Program& program) {
    Screen& screen = program.screen;
    const ExerciseState& ex = program.exercise;
    const Passage& passage = program.chosen.passage;
    const int w = screen.width();
    // The grade is taken over all gaps, also when the exercise was left early: 2 of 4 solved at
    // once and the rest not reached gives 50.
    const int grade = gradePercent(ex.firstTryCount, ex.secondTryCount, passage.questionCount);
    const std::array<BoardLine, 5> lines = {{
        {passage.questionCount, texts::totalLabel()},
        {ex.firstTryCount, texts::firstTryLabel()},
        {ex.secondTryCount, texts::secondTryLabel()},
        {ex.failedCount, texts::failedLabel()},
        {grade, texts::gradeLabel()},
    }};

    // A 40-column board takes the whole width, its labels on two rows.
    const bool wide = w >= 80;
    // An 80-column board spans columns 5 to 75; both kinds take rows 6 to 20.
    const CornerXY tl = wide ? cornerXY(5, 6) : cornerXY(1, 6);
    const CornerXY br = wide ? cornerXY(w - 5, 20) : cornerXY(w, 20);
    openBox(program.console(), tl, br, kBoardAttr, {texts::boardTitle(), Align::Right, kBoardAttr},
            {texts::boardFooter(), Align::Centre, kBoardAttr});
    if (wide) {
        writeWideBoard(screen, lines, passage.closingText());
    } else {
        writeNarrowBoard(screen, lines, passage.closingText());
    }
    std::vector<std::pair<std::string, int>> rows;
    rows.reserve(lines.size());
    for (const BoardLine& line : lines) {
        rows.emplace_back(std::string(line.label), line.figure);
    }
    tellBoard(screen, rows, passage.closingText());
    (void)program.platform.readKey();

    // The board is shown in either case, but the review is offered only after a finished passage.
    if (!ex.passageFinished) {
        return;
    }
    if (!askYesNo(program.console(), texts::reviewPrompt(), yesKeys(), noKeys())) {
        return;
    }
    runReview(program);
}

}  // namespace zorvin
