#include "dictionary/Lookup.h"

#include "dictionary/DictionaryFile.h"
#include "dictionary/PanelTexts.h"
#include "dictionary/Picker.h"
#include "model/ChosenPassage.h"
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
void setPanelWindow(Screen& screen, const PaneCorners& p) {
    screen.setWindow(cornerCol(p.questionPaneTL) - 1, cornerRow(p.questionPaneTL) - 1,
                     cornerCol(p.questionPaneBR) + 1, cornerRow(p.questionPaneBR) + 2);
}

// The panel's rows, as the pupil reads them, over the passage the screen still shows.
void tellPanel(Screen& screen, const PaneCorners& p) {
    ScreenMeaning& meaning = screen.meaning();
    meaning.kind = ScreenKind::Dictionary;
    meaning.choices.clear();
    meaning.highlighted = 0;
    meaning.messageTitle.clear();
    meaning.message =
        readingJoined(readingRows(screen, cornerCol(p.questionPaneTL), cornerRow(p.questionPaneTL),
                                  cornerCol(p.questionPaneBR), cornerRow(p.questionPaneBR)));
    meaning.focusCol = cornerCol(p.questionPaneBR) - 4;
    meaning.focusRow = cornerRow(p.questionPaneTL);
}

void setQuestionPane(Screen& screen, const PaneCorners& p) {
    screen.setWindow(cornerCol(p.questionPaneTL), cornerRow(p.questionPaneTL),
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
    PanelGuard(ExerciseState& ex, int savedLine) : ex_(ex), savedLine_(savedLine) {}
    PanelGuard(const PanelGuard&) = delete;
    PanelGuard& operator=(const PanelGuard&) = delete;
    ~PanelGuard() { ex_.currentLine = savedLine_; }

  private:
    ExerciseState& ex_;
    int savedLine_;
};

void lookUpPickedWord(Console console, const Passage& passage, const PaneCorners& p,
                      TextFile& dictionary, const DictionaryState& state, const PanelTexts& texts) {
    Screen& screen = console.screen;
    const DictMarker picked = pickedEntry(passage, state);
    const std::string number = entryNumber(passage.line(picked.line), picked.column);
    setQuestionPane(screen, p);
    const auto entry = findEntry(dictionary, number);
    if (entry) {
        // The same right edge as the pane, a left edge that cuts a long line inside the panel;
        // the cursor stays on the top row, as a "#" in the line expects.
        screen.setWindow(kLookupLeftColumn, cornerRow(p.questionPaneTL),
                         cornerCol(p.questionPaneBR), cornerRow(p.questionPaneBR));
        writeMarkedRight(screen, 2, 2, *entry, kEntryAttr);
        setQuestionPane(screen, p);
    } else {
        writeMarkedRight(screen, 2, 2, texts.notFound, kEntryAttr);
    }
    writeCentered(screen, 3, texts.clearHint, kFrameAttr);
    writeCentered(screen, 4, texts.anyKey, kFrameAttr);
    tellPanel(screen, p);
    waitForKey(console.platform);
}

}  // namespace

void runDictionary(Console console, const ChosenPassage& chosen, ExerciseState& ex,
                   const PaneCorners& panes) {
    Screen& screen = console.screen;
    Platform& platform = console.platform;
    const Passage& passage = chosen.passage;
    const PanelTexts& texts = panelTexts(screen.width());

    setPanelWindow(screen, panes);
    screen.currentAttr = kPanelAttr;
    screen.clearWindow();
    openBox(console, panes.questionPaneTL, panes.questionPaneBR, kFrameAttr);

    TextFile dictionary;
    if (!openDictionary(dictionary, chosen.path())) {
        writeMarkedRight(screen, 1, 1, texts.fileMissing, kFileMessageAttr);
        tellPanel(screen, panes);
        platform.delay(kFileMessageMs);
        return;
    }

    DictionaryState state;
    state.viewTop = ex.currentLine - ex.paneRow + 1;
    state.viewBottom = ex.currentLine;
    state.savedLine = ex.currentLine;
    const PanelGuard guard(ex, state.savedLine);
    if (ex.passageFinished) {
        ex.currentLine = ex.reviewLine;  // in the review the whole text can be picked from
    }
    state.pickedMarker = firstMarkerInView(passage, state);

    // Past the last marker there is no word to show: the end entry names no line.
    const bool shown = state.pickedMarker <= passage.markerCount &&
                       showMarkedWord(screen, passage, ex, panes, state, kFirstPickAttr);
    if (!shown) {
        setPanelWindow(screen, panes);
        writeCentered(screen, 3, texts.noDictionary, kNoWordsAttr);
        writeCentered(screen, 5, texts.anyKey, kFrameAttr);
        tellPanel(screen, panes);
        waitForKey(platform);
        return;
    }

    int key = 0;
    do {
        setQuestionPane(screen, panes);
        writeMarkedRight(screen, 2, 2, texts.clearLookup, kHintAttr);
        writeCentered(screen, 4, texts.escHint, kHintAttr);
        platform.delay(kHintPauseMs);
        writeCentered(screen, 3, texts.arrowsHint, kHintAttr);
        showMarkedWord(screen, passage, ex, panes, state, kPickAttr);
        tellPanel(screen, panes);

        key = platform.readKey();
        if (key == 0) {
            const int scan = platform.readKey();
            if (scan == keys::kUp || scan == keys::kRight) {
                pickPreviousWord(screen, passage, ex, panes, state);
            } else if (scan == keys::kDown || scan == keys::kLeft) {
                pickNextWord(screen, passage, ex, panes, state);
            }
        } else if (key == keys::kEnter) {
            lookUpPickedWord(console, passage, panes, dictionary, state, texts);
        }
    } while (key != keys::kEsc);
}

}  // namespace zorvin
