#include "exercise/Results.h"

#include "app/Program.h"

namespace zorvin {

void showResults(Program&) {}

}  // namespace zorvin
