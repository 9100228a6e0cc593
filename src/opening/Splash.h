#pragma once

namespace zorvin {

struct Program;

void showSplash(Program& program);

}  // namespace zorvin
