#pragma once
// The drill on a display: the program object made on it, the start-up sequence and the
// choose-and-exercise loop run, and every way that can end turned into an exit code. The
// program's runs on its displays (runDisplay) and the web page's main share it.

#include <functional>
#include <memory>
#include <string>

#include "model/ExerciseRecord.h"
#include "model/SupportFiles.h"

namespace zorvin {

class Platform;
struct Program;

// What a run of the drill is given besides its display.
struct DrillSetup {
    std::string directory;  // the passages
    SupportFiles support;
    // Where notes for the user go (Program::note); empty: nowhere.
    std::function<void(const std::string& note)> note;
    // Given each exercise's record when it ends; empty when no results are kept.
    std::function<void(const ExerciseRecord&)> exerciseEnded;
};

// open gives the display. It is called inside the guard, so that the checks it makes first and
// a display that cannot be opened end the run with their reason like any other failure. report
// gets the line for standard error, if any (runGuarded). The program object goes with the run
// (before that line is made, so an out-of-memory report has its memory back), unless keep is
// given: a caller that reads the last screen keeps it there.
int runDrill(const DrillSetup& setup, const std::function<Platform&()>& open, std::string& report,
             std::unique_ptr<Program>* keep = nullptr);

}  // namespace zorvin
