#include "view/Scrolling.h"

#include "app/Program.h"

namespace zorvin {

void scrollPassagePane(Program&, int, bool) {}

std::string prepareMarkedLine(const Program&, int) { return {}; }

}  // namespace zorvin
