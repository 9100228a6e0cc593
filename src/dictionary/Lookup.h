#pragma once
#include "model/ChosenPassage.h"
#include "model/ExerciseState.h"
#include "model/ScreenLayout.h"
#include "screen/Console.h"

namespace zorvin {

// The dictionary panel of F10 over the question pane: a word of the passage pane is picked
// with the arrow keys and its line of the passage's dictionary file shown on Enter; Esc leaves.
// The dictionary file is the one beside the chosen passage's file; the panel lies over the
// question pane of panes. currentLine is as before on return; the caller saves and restores
// the whole screen around it.
void runDictionary(Console console, const ChosenPassage& chosen, ExerciseState& ex,
                   const PaneCorners& panes);

}  // namespace zorvin
