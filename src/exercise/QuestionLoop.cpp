#include "exercise/QuestionLoop.h"

#include "app/Program.h"

namespace zorvin {

void runExercise(Program&) {}

int readExerciseKey(Program&) { return 0; }

}  // namespace zorvin
