#include "opening/OpeningScreen.h"

#include "app/Program.h"

namespace zorvin {

void showOpeningScreen(Program&) {}

}  // namespace zorvin
