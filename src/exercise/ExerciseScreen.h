#pragma once
#include "model/ChosenPassage.h"
#include "model/ScreenLayout.h"
#include "screen/Console.h"

namespace zorvin {

// The exercise screen of the chosen passage, in its width: the title row, the key hints (Tab
// named for F10 when the display keeps F10 for itself) and the two empty panes in their frames.
// Returns where the panes are.
PaneCorners drawExerciseScreen(Console console, const ChosenPassage& chosen);

}  // namespace zorvin
