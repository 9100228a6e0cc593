#pragma once

namespace zorvin {

struct Program;

void showHelp(Program& program);

}  // namespace zorvin
