#include "passage/Loader.h"

#include "app/Program.h"

namespace zorvin {

void choosePassage(Program&) {}

std::string nextFilledLine(TextFile&) { return {}; }

}  // namespace zorvin
