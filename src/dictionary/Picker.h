#pragma once
// Picking a dictionary word in the passage pane: the first pick, moving it from word to word,
// scrolling the pane so that the picked word's line is in view, and painting the word.

#include "model/ExerciseState.h"
#include "model/PassageModel.h"
#include "model/ScreenLayout.h"
#include "screen/Screen.h"

namespace zorvin {

// The state of one opening of the dictionary panel. Rows 1..paneRow of the text pane show the
// passage lines viewTop..viewBottom.
struct DictionaryState {
    // Entry of dictMarkers picked (1..markerCount); 0 after a step back from entry 1, standing
    // for line 1 and no word.
    int pickedMarker = 0;
    int viewTop = 1;
    int viewBottom = 1;
    int savedLine = 1;
};

inline constexpr Attr kFirstPickAttr = 0x0F;  // white on black
inline constexpr Attr kPickAttr = 0x8F;       // blinking white on black

// The first marker on line viewTop or below: markerCount + 1 when there is none.
int firstMarkerInView(const Passage& passage, const DictionaryState& state);

// The picked entry; pick 0 is line 1 with its "}" at column 0, which matches nothing.
DictMarker pickedEntry(const Passage& passage, const DictionaryState& state);

// The picker draws into the text pane of the exercise screen (panes), over the passage as the
// exercise shows it (ex: the current gap and the pane's rows), which it never moves on.

// Brings the picked word's line into the pane, redraws that line and paints the word in attr
// (nothing when attr is 0). True when a character of the word was painted. The pick steps back
// by one when it lies in text that has not come into view. Leaves the window on the text pane.
bool showMarkedWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                    const PaneCorners& panes, DictionaryState& state, Attr attr);

// Scroll the pane: up until the picked line stands on row 2 (row 1 for the title line, line
// 0), down one line past it but never past currentLine.
void pickerScrollUp(Screen& screen, const Passage& passage, const ExerciseState& ex,
                    const PaneCorners& panes, DictionaryState& state);
void pickerScrollDown(Screen& screen, const Passage& passage, const ExerciseState& ex,
                      const PaneCorners& panes, DictionaryState& state);

// The arrow keys of the panel: the word before or after the picked one, in reading order.
void pickPreviousWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                      const PaneCorners& panes, DictionaryState& state);
void pickNextWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                  const PaneCorners& panes, DictionaryState& state);

}  // namespace zorvin
