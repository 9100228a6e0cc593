#pragma once
#include <string>
#include <vector>

namespace zorvin {

// The whole program behind main: reads the command line (args without the program name),
// runs the drill or the checker and gives the exit code. Every report goes to standard error
// after the display has given the terminal back.
int runZorvin(const std::vector<std::string>& args);

}  // namespace zorvin
