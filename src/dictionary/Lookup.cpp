#include "dictionary/Lookup.h"

#include "app/Program.h"

namespace zorvin {

void runDictionary(Program&) {}

}  // namespace zorvin
