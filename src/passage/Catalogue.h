#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/PassageModel.h"

namespace zorvin {

// Names of the passage files in directory (regular files or links to them whose name ends in
// ".TXT" in any case), in byte order of their names.
std::vector<std::string> listPassageFiles(const std::string& directory);

// Fills the catalogue from the passage files of directory (its first 80 characters). Gives
// the notes for the user (files left out), for the caller to write when the screen allows.
std::vector<std::string> buildCatalogue(Catalogue& catalogue, std::string_view directory);

}  // namespace zorvin
