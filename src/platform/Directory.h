#pragma once
// Directory listing for the core: the one place that asks the file system which files exist.

#include <string>
#include <vector>

namespace zorvin {

// Names of the regular files in directory, symbolic links to regular files included, in the
// order the system gives them. A directory that does not exist or cannot be read lists
// nothing.
std::vector<std::string> listRegularFiles(const std::string& directory);
// The same, telling a directory that cannot be listed apart: false, with the reason, then.
bool listRegularFiles(const std::string& directory, std::vector<std::string>& names,
                      std::string& reason);

// Whether path names an existing entry of any kind (a link counts when its target exists).
bool pathExists(const std::string& path);

}  // namespace zorvin
