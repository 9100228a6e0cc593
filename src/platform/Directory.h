#pragma once
// Directory listing for the core: the one place that asks the file system which files exist.

#include <string>
#include <vector>

#include "platform/Result.h"

namespace zorvin {

// Names of the regular files in directory, symbolic links to regular files included, in the
// order the system gives them; the reason when the directory does not exist or cannot be read
// (wholly: a listing that fails half-way gives no names).
Result<std::vector<std::string>> listRegularFiles(const std::string& directory);

// Whether path names an existing entry of any kind (a link counts when its target exists).
bool pathExists(const std::string& path);

}  // namespace zorvin
