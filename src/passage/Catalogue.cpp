#include "passage/Catalogue.h"

#include "app/Program.h"

namespace zorvin {

std::vector<std::string> listPassageFiles(const std::string&) { return {}; }

void buildCatalogue(Program&, std::string_view) {}

}  // namespace zorvin
