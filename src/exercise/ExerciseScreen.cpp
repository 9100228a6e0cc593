#include "exercise/ExerciseScreen.h"

#include "app/Program.h"

namespace zorvin {

void drawExerciseScreen(Program&) {}

}  // namespace zorvin
