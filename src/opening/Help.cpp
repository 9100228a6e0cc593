#include "opening/Help.h"

#include "app/Program.h"

namespace zorvin {

void showHelp(Program&) {}

}  // namespace zorvin
