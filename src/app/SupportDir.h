#pragma once
// Where the support files (splash list, opening text, help text) come from: one directory, so
// that the three are never mixed from two places.

#include <string>

#include "model/SupportFiles.h"

namespace zorvin {

// The current directory when it holds "kelvra.2"; otherwise the installed data directory
// beside the executable (<prefix>/share/zorvin for <prefix>/bin/zorvin) when it holds
// "kelvra.2", the sample content of the source tree when this executable runs from its build
// tree, else the data directory configured when it was built.
std::string findSupportDirectory();

// The full paths of the three support files in directory.
SupportFiles supportFilesIn(const std::string& directory);

}  // namespace zorvin
