#pragma once

namespace zorvin {

struct Program;

// The passage menu, then the chosen file loaded into the model; a file that is not a usable
// passage is refused with a message and the menu comes back. Ends the program (ProgramExit)
// on an empty catalogue or a confirmed Esc.
void choosePassage(Program& program);

}  // namespace zorvin
