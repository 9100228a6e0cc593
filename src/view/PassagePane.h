#pragma once
#include "model/ExerciseState.h"
#include "model/PassageModel.h"
#include "model/ScreenLayout.h"
#include "screen/Screen.h"

namespace zorvin {

inline constexpr Attr kPaneAttr = 0x1F;
inline constexpr Attr kGapAttr = 0x1C;

// Draws the passage into the text pane from currentLine/paneRow on, up to the current gap's
// tag, moving currentLine and paneRow on with it.
void drawPassagePane(Screen& screen, const Passage& passage, ExerciseState& ex,
                     const PaneCorners& panes, Attr normalAttr, Attr markAttr);

// Whether line n begins inside a gap region.
bool lineStartsMarked(const Passage& passage, int n);

}  // namespace zorvin
