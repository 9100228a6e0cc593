#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

struct Program;

// Names of the passage files in directory (regular files or links to them whose name ends in
// ".TXT" in any case), in byte order of their names.
std::vector<std::string> listPassageFiles(const std::string& directory);

// Fills the catalogue from the passage files of directory (its first 80 characters).
void buildCatalogue(Program& program, std::string_view directory);

}  // namespace zorvin
