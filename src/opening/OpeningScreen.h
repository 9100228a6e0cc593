#pragma once

namespace zorvin {

struct Program;

void showOpeningScreen(Program& program);

}  // namespace zorvin
