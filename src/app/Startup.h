#pragma once
#include <string>

namespace zorvin {

struct Program;

// The start-up sequence and the endless choose-and-exercise loop. Returns only by exception
// (ProgramExit, FatalError, ScriptEnded).
void runProgram(Program& program, const std::string& directory);

}  // namespace zorvin
