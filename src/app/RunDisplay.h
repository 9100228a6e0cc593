#pragma once
// The one way the drill runs on a display the command line picks.

#include "app/Displays.h"

namespace zorvin {

struct CommandLine;
class ResultsLog;

// Makes the display from its entry, checks what the run cannot go without, opens the display,
// runs the drill on it, ends the run on it with the exit code and gives that code. Notes and
// the report go to standard error once the display has given the terminal back. results, when
// given, keeps every ended exercise; a record it could not keep makes an orderly end code 1.
int runDisplay(const DisplayEntry& entry, const CommandLine& cl, ResultsLog* results);

// The display a run without --display takes: the terminal when started from one, otherwise
// the window where it is built.
Display startingDisplay(const CommandLine& cl);

}  // namespace zorvin
