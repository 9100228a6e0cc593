#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zorvin {

// zorvin --report PATH...: the tables of the results files (a folder stands for every results
// file under it) on out, CSV when csv is set; warnings and errors on err. Exit code 0, 1 when
// a file could not be read, 3 when memory ran out.
int runReport(const std::vector<std::string>& paths, bool csv, std::ostream& out,
              std::ostream& err);

}  // namespace zorvin
