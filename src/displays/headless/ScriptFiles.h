#pragma once
// The files of a scripted run (headless, or the window driven by a script): the key script,
// where "snap" writes its dumps and the event log, opened as the command line names them.

#include <fstream>
#include <iostream>
#include <string>

#include "platform/Result.h"

namespace zorvin {

struct ScriptPaths {
    std::string keys = "-";  // "-": standard input
    std::string screen;      // empty or "-": standard output
    std::string events;      // empty: no event log; "-": standard error
};

// The event log as messages name it: its path, or "standard error" for "-".
std::string eventsNameOf(const ScriptPaths& paths);

class ScriptFiles {
  public:
    // Opens them (the key script only when withKeys), or tells what could not be opened
    // ("PATH: cannot open for reading: REASON"); then the exit of the run is already in the
    // event log, when that is open.
    Outcome open(const ScriptPaths& paths, bool withKeys);
    // Writes "0 exit CODE" to the event log, for a run that ends before its display exists.
    void logExit(int code);

    std::istream* keys = nullptr;  // null: no key script
    std::ostream* screen = &std::cout;
    std::ostream* events = nullptr;
    // The three as messages name them ("standard output" for the stream).
    std::string keysName = "standard input";
    std::string screenName = "standard output";
    std::string eventsName;

  private:
    Failure fail(const std::string& path, const char* how);

    std::ifstream keysFile_;
    std::ofstream screenFile_;
    std::ofstream eventsFile_;
};

}  // namespace zorvin
