#pragma once
#include <string>

#include "model/ExerciseState.h"
#include "model/PassageModel.h"
#include "model/ScreenLayout.h"
#include "screen/Screen.h"

namespace zorvin {

// Scrolls the text pane count lines up or down, never past the current gap's line; moves
// currentLine with it.
void scrollPassagePane(Screen& screen, const Passage& passage, ExerciseState& ex,
                       const PaneCorners& panes, int count, bool up);

// Line n with its gap markers turned into the line writer's colour switches, the gaps up to
// the current one as reached.
std::string prepareMarkedLine(const Passage& passage, const ExerciseState& ex, int n);
// The same for text, a piece of line n.
std::string prepareMarkedText(const Passage& passage, const ExerciseState& ex, std::string text,
                              int n);

}  // namespace zorvin
