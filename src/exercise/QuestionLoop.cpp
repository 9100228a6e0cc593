/*
 * Runs an exercise gap by gap: each gap shows its three answers in shuffled windows, takes keys
 * until it is solved, missed or left, and stores what happened in the exercise state. That state
 * is then made into a record, the end boxes are shown for a finished passage, and the results
 * board follows. currentGap drives the loop, while passageFinished first serves to stop it and is
 * then worked out again from currentGap. A gap gets its keys from readExerciseKey, which deals
 * with help, scrolling and the dictionary itself.
 */
#include "exercise/QuestionLoop.h"

#include <string>

#include "dialogs/MessageBox.h"
#include "dialogs/YesNo.h"
#include "dictionary/Lookup.h"
#include "exercise/ExerciseLayout.h"
#include "exercise/ExerciseMeaning.h"
#include "exercise/ExerciseScreen.h"
#include "exercise/ExerciseTexts.h"
#include "exercise/MakeRecord.h"
#include "exercise/Results.h"
#include "exercise/TextLayout.h"
#include "model/Program.h"
#include "opening/Help.h"
#include "platform/KeyCodes.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/Meaning.h"
#include "screen/SaveRestore.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin {

namespace {

constexpr Attr kMessageAttr = 0x74;
constexpr Attr kGapNumberAttr = 0x4F;
constexpr Attr kEndAttr = 0x1F;
constexpr Attr kEndKeyAttr = 0x4F;

// Both arrays are indexed by window, not by answer, and leave entry 0 unused: order gives the
// answer a window shows, tried whether that window has been picked.
struct GapState {
    AnswerOrder order{};
    std::array<bool, 4> tried{};
    bool done = false;

    int triedCount() const { return int{tried[1]} + int{tried[2]} + int{tried[3]}; }
};

void drawAnswerWindows(Screen& screen, const Passage& passage, const PaneCorners& panes, int gap,
                       const AnswerOrder& order) {
    for (int i = 1; i <= 3; ++i) {
        // Each window is two rows high: in a pane whose top is row 18 they start at rows 18, 20
        // and 22.
        const int top = cornerRow(panes.questionPaneTL) + 2 * i - 2;
        screen.setWindow(cornerCol(panes.questionPaneTL), top, cornerCol(panes.questionPaneBR),
                         top + 1);
        const Attr background = kAnswerAttrs[static_cast<std::size_t>(i)];
        screen.currentAttr = background;
        screen.clearWindow();
        if (i == 1) {
            writeMarkedRight(screen, 1, 1, gapTag(gap), kGapNumberAttr);
        }
        // The answers start at the same column in all three windows, though only the first bears
        // the gap's tag, so they line up.
        writeMarkedRight(
            screen, 6, 1,
            answerWindowText(screen, passage, gap, order[static_cast<std::size_t>(i)], i),
            static_cast<Attr>(background + 4));
    }
}

// Feedback wider than the message box's row is shown on further rows of the box.
std::string fittedBody(const Screen& screen, std::string_view body) {
    // wrapMarked lists the rows in reading order; stackRows joins them into one text with '#'
    // between, the first row at the stored end.
    const int room = layoutFor(screen.width()).feedbackRoom;
    return stackRows(wrapMarked(body, room, kMaxMessageRows));
}

void showEndBoxes(Console console, const ChosenPassage& chosen, const ExerciseState& ex,
                  const PaneCorners& panes) {
    Screen& screen = console.screen;
    const int w = screen.width();
    // Columns 10-70 on an 80-column screen; a 40-column screen gets the columns of the
    // other boxes, 5 to 35.
    const int left = w >= 80 ? 10 : 5;
    const int right = w >= 80 ? 70 : w - 5;
    openBox(console, cornerXY(left, 15), cornerXY(right, 17), kEndAttr);
    writeCentered(screen, 1, texts::endLine1(), kEndAttr);
    openBox(console, cornerXY(left, 18), cornerXY(right, 20), kEndKeyAttr);
    writeCentered(screen, 1, texts::endLine2(), kEndKeyAttr);
    // The passage is told first and the same meaning is then turned into a message. messageTitle
    // has to be set before choices, which takes its label from it.
    tellPassage(screen, chosen, ex, panes, nullptr);
    ScreenMeaning& meaning = screen.meaning();
    meaning.kind = ScreenKind::Message;
    meaning.message = readingOf(screen, texts::endLine1());
    meaning.messageTitle = readingOf(screen, texts::endLine2());
    meaning.choices = {
        makeChoice(1, meaning.messageTitle, placeOf(left, 18, right, 20), {keys::kEnter})};
    (void)console.platform.readKey();
}

// One gap, from its answer windows to its end (answered, given up, or the exercise left).
void runGap(Program& program) {
    ExerciseState& ex = program.exercise;
    const Passage& passage = program.chosen.passage;
    GapState gap;
    gap.order = chooseAnswerOrder(program.random);
    drawAnswerWindows(program.screen, passage, program.panes, ex.currentGap, gap.order);
    // The gap's time runs from here, so time spent in the help page, the dictionary or the message
    // boxes counts too.
    const std::uint32_t shownMs = program.platform.clockMs();
    tellPassage(program.screen, program.chosen, ex, program.panes, &gap.order);

    while (!gap.done && !ex.passageFinished && gap.triedCount() < 2) {
        const int k = readExerciseKey(program);
        if (k >= 1 && k <= 3) {
            const auto window = static_cast<std::size_t>(k);
            // The key names a window and order turns it into an answer. With order {0, 3, 1, 2},
            // key 1 picks answer 3, which is wrong, and key 2 picks answer 1, the right one.
            const int answer = gap.order[window];
            if (answer == 1) {
                showMessage(program.console(), {}, pickPraiseWord(program.random), kMessageAttr);
                gap.tried[window] = true;
                gap.done = true;
            } else if (gap.tried[window]) {
                // Picking the same wrong window again costs no try, since triedCount counts
                // windows and not key presses.
                showMessage(program.console(), {}, texts::alreadyChosen(), kMessageAttr);
            } else {
                const std::string title = pickWrongWord(program.random);
                const auto& feedback =
                    passage.feedbackTexts[static_cast<std::size_t>(ex.currentGap)]
                                         [static_cast<std::size_t>(answer)];
                showMessage(program.console(), title, fittedBody(program.screen, textOf(feedback)),
                            kMessageAttr);
                gap.tried[window] = true;
                GapResult& result = ex.gapResults[static_cast<std::size_t>(ex.currentGap)];
                // Stores the answer's number in file order, so the record does not depend on the
                // shuffle. The check keeps the index inside the two slots that are used.
                if (result.wrongCount < 2) {
                    result.wrong[static_cast<std::size_t>(result.wrongCount++)] = answer;
                }
            }
        } else if (k == keys::kEsc) {
            // A no leaves the flag false, and the same gap goes on with its windows and the tries
            // already used.
            ex.passageFinished =
                askYesNo(program.console(), texts::leavePrompt(), yesKeys(), noKeys());
        }
    }
    // Marking all three windows raises the count from 2 to 3, which tells a missed gap from one
    // solved on the second try.
    if (!gap.done && !ex.passageFinished) {
        // Two different wrong answers: the gap is given up.
        gap.tried = {false, true, true, true};
        gap.done = true;
    }
    // Bound before currentGap moves on, so that the outcome and the time go to the gap just
    // played.
    GapResult& result = ex.gapResults[static_cast<std::size_t>(ex.currentGap)];
    GapOutcome& outcome = result.outcome;
    // Moved on before the pane is drawn again, so that the drawing works with the next gap. A gap
    // that was left also moves it on, but gets no time, outcome or count.
    ++ex.currentGap;
    if (gap.done) {
        // Unsigned arithmetic keeps the span right across the clock's wrap.
        result.spentMs = program.platform.clockMs() - shownMs;
        // The right pick is marked as tried too, so 1 means solved at once, 2 solved after one
        // wrong answer, and 3 missed.
        switch (gap.triedCount()) {
            case 1:
                ++ex.firstTryCount;
                outcome = GapOutcome::FirstTry;
                break;
            case 2:
                ++ex.secondTryCount;
                outcome = GapOutcome::SecondTry;
                break;
            default:
                ++ex.failedCount;
                outcome = GapOutcome::Missed;
                break;
        }
        drawPassagePane(program.screen, passage, ex, program.panes, kPaneAttr, kGapAttr);
    }
    if (ex.currentGap > passage.questionCount) {
        ex.passageFinished = true;
    }
}

}  // namespace

// The second window draws again until it differs from the first. The three numbers add up to 6,
// which gives the last one: after 3 and 1 it is 2.
AnswerOrder chooseAnswerOrder(Random& random) {
    AnswerOrder order{};
    order[1] = 1 + random.below(3);
    do {
        order[2] = 1 + random.below(3);
    } while (order[2] == order[1]);
    order[3] = 6 - order[1] - order[2];
    return order;
}

std::string pickPraiseWord(Random& random) {
    return std::string(random.below(2) == 0 ? texts::praise1() : texts::praise2());
}

std::string pickWrongWord(Random& random) {
    return std::string(random.below(2) == 0 ? texts::wrong1() : texts::wrong2());
}

std::string answerWindowText(const Screen& screen, const Passage& passage, int gap, int answer,
                             int window) {
    std::string text;
    // A gap or answer out of range leaves the text empty, and the window shows its digit alone.
    if (gap >= 1 && gap <= kMaxGaps && answer >= 1 && answer <= 3) {
        text = textOf(
            passage.answerTexts[static_cast<std::size_t>(gap)][static_cast<std::size_t>(answer)]);
    }
    // Texts are stored in visual order, so a digit added at the stored end stands at the right and
    // is read first. Wrapping starts from that end, which keeps it on the first row.
    text += numberText(window);
    const int room = layoutFor(screen.width()).answerRoom;
    return stackRows(wrapMarked(text, room, 2));
}

int readExerciseKey(Program& program) {
    Platform& platform = program.platform;
    const int code = platform.readKey();
    if (code >= '1' && code <= '3') {
        return code - '0';
    }
    if (code == keys::kEsc) {
        return keys::kEsc;
    }
    if (code != 0) {
        return 0;
    }
    // A code of 0 announces a special key, whose own code comes with a second read. Without that
    // read it would be taken for an ordinary key on the next call.
    switch (platform.readKey()) {
        case keys::kF1:
            showHelp(program.console(), program.random, program.support, program.helpImage);
            break;
        case keys::kUp:
            scrollPassagePane(program.screen, program.chosen.passage, program.exercise,
                              program.panes, 1, true);
            break;
        case keys::kDown:
            scrollPassagePane(program.screen, program.chosen.passage, program.exercise,
                              program.panes, 1, false);
            break;
        case keys::kF10: {
            const MeaningScope scope(program.screen);
            // The dictionary draws over the exercise, so the screen is saved before it runs and
            // put back afterwards.
            program.dictionaryScreen = saveScreen(program.screen);
            runDictionary(program.console(), program.chosen, program.exercise, program.panes);
            restoreScreen(program.screen, program.dictionaryScreen);
            break;
        }
        default:
            break;
    }
    return 0;
}

void runExercise(Program& program) {
    ExerciseState& ex = program.exercise;
    const Passage& passage = program.chosen.passage;
    program.panes = drawExerciseScreen(program.console(), program.chosen);
    ex.startMs = program.platform.clockMs();
    // Seeded before the first gap, since the answer order and the words of praise or error are
    // drawn from this generator.
    program.random.seed(ex.startMs);
    // Clears the results of an earlier exercise, as runGap adds to wrongCount and never resets it.
    ex.gapResults = {};
    ex.currentGap = 1;
    ex.currentLine = 1;
    ex.paneRow = 1;
    ex.firstTryCount = 0;
    ex.secondTryCount = 0;
    ex.failedCount = 0;
    drawPassagePane(program.screen, passage, ex, program.panes, kPaneAttr, kGapAttr);
    ex.passageFinished = false;

    // A passage without gaps has nothing to ask; it goes straight to its end.
    while (!ex.passageFinished && ex.currentGap <= passage.questionCount) {
        runGap(program);
    }
    // Until here the flag may only mean that the loop should stop. Of 10 gaps, leaving at gap 4
    // puts currentGap at 5 and gives false; a passage without gaps gives true, as 1 is more than
    // 0.
    ex.passageFinished = ex.currentGap > passage.questionCount;
    // The record is handed over as soon as the last answer is in, before the end boxes wait
    // for a key, so that it is kept whatever becomes of the run after that.
    if (program.exerciseEnded) {
        // Has to follow the line that settles passageFinished, which the record copies. The review
        // changes currentGap and currentLine later, when the record is already made.
        program.exerciseEnded(makeExerciseRecord(program.chosen, ex, program.platform.clockMs()));
    }
    if (ex.passageFinished) {
        showEndBoxes(program.console(), program.chosen, ex, program.panes);
    }
    showResults(program);
}

}  // namespace zorvin
