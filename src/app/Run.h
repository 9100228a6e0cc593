#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zorvin {

// The whole program behind main: reads the command line (args without the program name),
// runs the drill or the checker and gives the exit code. Every report goes to standard error
// after the display has given the terminal back.
int runZorvin(const std::vector<std::string>& args);

// Runs body and turns every way it can end into an exit code; report gets the line for
// standard error, if any. The body's own objects (the display among them) are gone by the
// time this returns, so the terminal is back when the report is written.
int runGuarded(const std::function<void()>& body, std::string& report);

}  // namespace zorvin
