#pragma once

namespace zorvin {

struct Program;

// The dictionary panel of F10; the caller saves and restores the whole screen around it.
void runDictionary(Program& program);

}  // namespace zorvin
