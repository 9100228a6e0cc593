#pragma once
#include <string>

namespace zorvin {

struct Program;

void scrollPassagePane(Program& program, int count, bool up);

// Line n with its gap markers turned into the line writer's colour switches.
std::string prepareMarkedLine(const Program& program, int n);

}  // namespace zorvin
