#pragma once
#include <string>

namespace zorvin {

struct Program;

void scrollPassagePane(Program& program, int count, bool up);

// Line n with its gap markers turned into the line writer's colour switches.
std::string prepareMarkedLine(const Program& program, int n);
// The same for text, a piece of line n.
std::string prepareMarkedText(const Program& program, std::string text, int n);

}  // namespace zorvin
