#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/PassageModel.h"
#include "platform/Result.h"

namespace zorvin {

// Names of the passage files in directory (regular files or links to them whose name ends in
// ".TXT" in any case), in byte order of their names.
std::vector<std::string> listPassageFiles(const std::string& directory);
// The same, telling a directory that cannot be listed apart.
Result<std::vector<std::string>> passageFilesIn(const std::string& directory);

// The path of the file name in directory, as the drill and the checker open it.
std::string pathInDirectory(const std::string& directory, const std::string& name);

// Fills the catalogue from the passage files of directory: each file's path and the first line
// of it, the title (only that much of the file is read). Gives the notes for the user (files
// left out, a file whose title cannot be read, which is listed under its name and refused when
// chosen, an empty catalogue), for the caller to write when the screen allows. Throws
// FatalError when the directory cannot be listed.
std::vector<std::string> buildCatalogue(Catalogue& catalogue, const std::string& directory);

}  // namespace zorvin
