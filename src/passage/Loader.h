#pragma once
#include <string>

#include "model/PassageModel.h"
#include "platform/TextFile.h"

namespace zorvin {

struct Program;

// The passage menu, then the chosen file loaded into the model. Ends the program (ProgramExit)
// on an empty catalogue or a confirmed Esc.
void choosePassage(Program& program);

// The next non-blank line of file, leading blanks removed (at most 80 characters), or the empty
// text at the end of the file.
std::string nextFilledLine(TextFile& file);

}  // namespace zorvin
