#pragma once

namespace zorvin {

struct Program;

void drawExerciseScreen(Program& program);

}  // namespace zorvin
