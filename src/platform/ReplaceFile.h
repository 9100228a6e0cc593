#pragma once
// Writing a whole file in the place of the one a user named (a converted passage): the old file
// stays whole until the new one is complete, and nothing but a regular file is ever replaced.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace zorvin {

// Writes data as the file at path, through a temporary file in the same folder that then takes
// its name. An existing path must be a regular file the user may write (it keeps its
// permissions) or a symbolic link (the link itself is replaced, never the file it names); a
// device, a FIFO, a socket or a folder is refused before anything is written. The temporary
// file has no name while it is written where the system allows it, else a short one that is
// removed on SIGINT, SIGTERM and SIGHUP. The reason when it failed.
Outcome replaceFile(const std::string& path, std::string_view data);

}  // namespace zorvin
