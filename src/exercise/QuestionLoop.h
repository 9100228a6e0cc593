#pragma once

namespace zorvin {

struct Program;

// One whole exercise over the loaded passage, results board and review included.
void runExercise(Program& program);

// The exercise's key reader: 1-3 and 27 are returned; F1, F10, Up and Down act and give 0.
int readExerciseKey(Program& program);

}  // namespace zorvin
