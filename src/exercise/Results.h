#pragma once

namespace zorvin {

struct Program;

void showResults(Program& program);

}  // namespace zorvin
