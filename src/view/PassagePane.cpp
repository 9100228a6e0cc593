#include "view/PassagePane.h"

#include "app/Program.h"

namespace zorvin {

void drawPassagePane(Program&, Attr, Attr) {}

bool lineStartsMarked(const Program&, int) { return false; }

}  // namespace zorvin
