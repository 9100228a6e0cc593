#include "dictionary/Lookup.h"

#include "dictionary/DictionaryFile.h"
#include "dictionary/PanelTexts.h"
#include "dictionary/Picker.h"
#include "model/Program.h"
#include "platform/KeyCodes.h"
#include "platform/TextFile.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/Meaning.h"

namespace zorvin {

namespace {

constexpr Attr kPanelAttr = 0x30;        // black on cyan
constexpr Attr kFrameAttr = 0x3F;        // white on cyan: frame and the any-key texts
constexpr Attr kHintAttr = 0x34;         // red on cyan
constexpr Attr kEntryAttr = 0x4F;        // white on red: the looked-up line
constexpr Attr kFileMessageAttr = 0x8F;  // blinking white on black
constexpr Attr kNoWordsAttr = 0xB4;      // blinking red on cyan
constexpr int kHintPauseMs = 600;
constexpr int kFileMessageMs = 1000;

// The question pane with its frame and the key-hint row below it: the whole panel.
void setPanelWindow(Program& program) {
    const PaneCorners& p = program.panes;
    program.screen.setWindow(cornerCol(p.questionPaneTL) - 1, cornerRow(p.questionPaneTL) - 1,
                             cornerCol(p.questionPaneBR) + 1, cornerRow(p.questionPaneBR) + 2);
}

// The panel's rows, as the pupil reads them, over the passage the screen still shows.
void tellPanel(Program& program) {
    const PaneCorners& p = program.panes;
    ScreenMeaning& meaning = program.screen.meaning();
    meaning.kind = ScreenKind::Dictionary;
    meaning.choices.clear();
    meaning.highlighted = 0;
    meaning.messageTitle.clear();
    meaning.message = readingJoined(
        readingRows(program.screen, cornerCol(p.questionPaneTL), cornerRow(p.questionPaneTL),
                    cornerCol(p.questionPaneBR), cornerRow(p.questionPaneBR)));
    meaning.focusCol = cornerCol(p.questionPaneBR) - 4;
    meaning.focusRow = cornerRow(p.questionPaneTL);
}

void setQuestionPane(Program& program) {
    const PaneCorners& p = program.panes;
    program.screen.setWindow(cornerCol(p.questionPaneTL), cornerRow(p.questionPaneTL),
                             cornerCol(p.questionPaneBR), cornerRow(p.questionPaneBR));
}

// Any key press, an extended key with both of its codes.
void waitForKey(Platform& platform) {
    while (platform.readKey() == 0) {
    }
}

// Leaves the panel in order on every way out: currentLine as it was, also when a key read
// ends the run.
class PanelGuard {
  public:
    PanelGuard(Program& program, int savedLine) : program_(program), savedLine_(savedLine) {}
    PanelGuard(const PanelGuard&) = delete;
    PanelGuard& operator=(const PanelGuard&) = delete;
    ~PanelGuard() { program_.exercise.currentLine = savedLine_; }

  private:
    Program& program_;
    int savedLine_;
};

void lookUpPickedWord(Program& program, TextFile& dictionary, const DictionaryState& state,
                      const PanelTexts& texts) {
    Screen& screen = program.screen;
    const DictMarker picked = pickedEntry(program, state);
    const std::string number = entryNumber(program.passage.line(picked.line), picked.column);
    setQuestionPane(program);
    const auto entry = findEntry(dictionary, number);
    if (entry) {
        // The same right edge as the pane, a left edge that cuts a long line inside the panel;
        // the cursor stays on the top row, as a "#" in the line expects.
        const PaneCorners& p = program.panes;
        screen.setWindow(kLookupLeftColumn, cornerRow(p.questionPaneTL),
                         cornerCol(p.questionPaneBR), cornerRow(p.questionPaneBR));
        writeMarkedRight(screen, 2, 2, *entry, kEntryAttr);
        setQuestionPane(program);
    } else {
        writeMarkedRight(screen, 2, 2, texts.notFound, kEntryAttr);
    }
    writeCentered(screen, 3, texts.clearHint, kFrameAttr);
    writeCentered(screen, 4, texts.anyKey, kFrameAttr);
    tellPanel(program);
    waitForKey(program.platform);
}

}  // namespace

void runDictionary(Program& program) {
    Screen& screen = program.screen;
    Platform& platform = program.platform;
    ExerciseState& ex = program.exercise;
    const PanelTexts& texts = panelTexts(screen.width());

    setPanelWindow(program);
    screen.currentAttr = kPanelAttr;
    screen.clearWindow();
    openBox(program.console(), program.panes.questionPaneTL, program.panes.questionPaneBR,
            kFrameAttr);

    const int selected = program.selectedPassage;
    const std::string_view passagePath =
        selected >= 1 && selected <= kMaxPassages
            ? textOf(program.catalogue.passagePaths[static_cast<std::size_t>(selected)])
            : std::string_view();
    TextFile dictionary;
    if (!openDictionary(dictionary, passagePath)) {
        writeMarkedRight(screen, 1, 1, texts.fileMissing, kFileMessageAttr);
        tellPanel(program);
        platform.delay(kFileMessageMs);
        return;
    }

    DictionaryState state;
    state.viewTop = ex.currentLine - ex.paneRow + 1;
    state.viewBottom = ex.currentLine;
    state.savedLine = ex.currentLine;
    const PanelGuard guard(program, state.savedLine);
    if (ex.passageFinished) {
        ex.currentLine = ex.reviewLine;  // in the review the whole text can be picked from
    }
    state.pickedMarker = firstMarkerInView(program, state);

    // Past the last marker there is no word to show: the end entry names no line.
    const bool shown = state.pickedMarker <= program.passage.markerCount &&
                       showMarkedWord(program, state, kFirstPickAttr);
    if (!shown) {
        setPanelWindow(program);
        writeCentered(screen, 3, texts.noDictionary, kNoWordsAttr);
        writeCentered(screen, 5, texts.anyKey, kFrameAttr);
        tellPanel(program);
        waitForKey(platform);
        return;
    }

    int key = 0;
    do {
        setQuestionPane(program);
        writeMarkedRight(screen, 2, 2, texts.clearLookup, kHintAttr);
        writeCentered(screen, 4, texts.escHint, kHintAttr);
        platform.delay(kHintPauseMs);
        writeCentered(screen, 3, texts.arrowsHint, kHintAttr);
        showMarkedWord(program, state, kPickAttr);
        tellPanel(program);

        key = platform.readKey();
        if (key == 0) {
            const int scan = platform.readKey();
            if (scan == keys::kUp || scan == keys::kRight) {
                pickPreviousWord(program, state);
            } else if (scan == keys::kDown || scan == keys::kLeft) {
                pickNextWord(program, state);
            }
        } else if (key == keys::kEnter) {
            lookUpPickedWord(program, dictionary, state, texts);
        }
    } while (key != keys::kEsc);
}

}  // namespace zorvin
