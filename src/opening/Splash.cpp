#include "opening/Splash.h"

#include "app/Program.h"

namespace zorvin {

void showSplash(Program&) {}

}  // namespace zorvin
