#pragma once
#include "model/ChosenPassage.h"
#include "screen/Console.h"

namespace zorvin {

// The passage menu over the catalogue, then the chosen file loaded into chosen (its number and
// its passage); a file that is not a usable
// passage is refused with a message and the menu comes back. Ends the program (ProgramExit)
// on an empty catalogue or a confirmed Esc.
void choosePassage(Console console, ChosenPassage& chosen);

}  // namespace zorvin
