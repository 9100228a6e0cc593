#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zorvin {

// The teachers' checker: every passage file named (or every passage of a named directory) is
// loaded as the drill would load it; problems are reported as "FILE:LINE: message", then one
// summary line per file. Returns the exit code: 0 when every file loads, 1 otherwise.
int runCheck(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace zorvin
