#pragma once
// Writing a whole file that a person named, safely: through a new file beside it that then
// takes its name, so that a failed write leaves no half file behind.

#include <string>
#include <string_view>

namespace zorvin {

// Writes data as the file path. An existing path must be a regular file that may be written
// (a device, a folder or a write-protected file is never replaced), and keeps its
// permissions. Gives the empty text on success, otherwise the reason.
std::string replaceFile(const std::string& path, std::string_view data);

}  // namespace zorvin
