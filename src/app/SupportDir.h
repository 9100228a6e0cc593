#pragma once
// Where the support files (splash list, opening text, help text) come from: one directory, so
// that the three are never mixed from two places.

#include <string>

#include "model/SupportFiles.h"

namespace zorvin {

// The current directory when it holds "kelvra.2"; otherwise the sample content of the source
// tree when this executable runs from its build tree, else the installed data directory.
std::string findSupportDirectory();

// The full paths of the three support files in directory.
SupportFiles supportFilesIn(const std::string& directory);

}  // namespace zorvin
