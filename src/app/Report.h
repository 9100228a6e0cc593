#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zorvin {

// zorvin --report FILE...: the tables of the results files on out (CSV when csv is set),
// warnings and errors on err. Exit code 0, or 1 when a file could not be read.
int runReport(const std::vector<std::string>& paths, bool csv, std::ostream& out,
              std::ostream& err);

}  // namespace zorvin
