#include "app/RunDisplay.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DisplayRun.h"
#include "app/DrillRun.h"
#include "app/SupportDir.h"
#include "passage/Catalogue.h"
#include "platform/Errors.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"
#include "results/ResultsLog.h"

namespace zorvin {

namespace {

// Writes "zorvin: <note>" on standard error; a note may quote a file name.
void writeNote(const std::string& note) {
    std::cerr << "zorvin: " << printableText(note) << '\n' << std::flush;
}

// What a run cannot go far without, checked before any display starts, so that it ends at
// once with one line instead of after the splash and its tune. Throws FatalError, or
// ProgramExit when there is no passage to offer.
void checkBeforeStart(const CommandLine& cl, const SupportFiles& support) {
    if (const Result<std::string> start = readFileStart(support.openingText, 1); !start) {
        throw FatalError(start.failure().about(support.openingText + ": cannot read"));
    }
    const Result<std::vector<std::string>> names = passageFilesIn(cl.directory);
    if (!names) {
        throw FatalError(names.failure().about(cl.directory + ": cannot read directory"));
    }
    // Nothing to choose: said at once, not after the splash, its tune, the greeting and help.
    if (names.value().empty()) {
        writeNote("no passage files (*.TXT) in " + cl.directory);
        throw ProgramExit{exitcode::kOk};
    }
}

// A results record that could not be kept turns an orderly end into a failure, told after the
// run so that the pupil was never stopped by it.
int withResults(int code, const ResultsLog* results, std::string& report) {
    if (results == nullptr) {
        return code;
    }
    const Outcome kept = results->kept();
    if (kept) {
        return code;
    }
    report += "zorvin: " + kept.message() + "\n";
    return code == exitcode::kOk ? exitcode::kFatal : code;
}

// Started from a terminal (not from the desktop menu, which gives the program none).
bool startedFromTerminal() {
    return ::isatty(STDIN_FILENO) != 0 || ::isatty(STDOUT_FILENO) != 0 ||
           ::isatty(STDERR_FILENO) != 0;
}

}  // namespace

Display startingDisplay(const CommandLine& cl) {
    if (!cl.displayChosen && displayEntry(Display::Window).make != nullptr &&
        !startedFromTerminal()) {
        return Display::Window;
    }
    return cl.display;
}

int runDisplay(const DisplayEntry& entry, const CommandLine& cl, ResultsLog* results) {
    if (entry.make == nullptr) {
        std::cerr << "zorvin: " << notBuiltReason(entry) << "\n";
        return exitcode::kUsage;
    }
    const std::unique_ptr<DisplayRun> display = entry.make(cl);
    if (const std::string why = display->prepare(); !why.empty()) {
        std::cerr << "zorvin: " << why << "\n";
        return exitcode::kFatal;
    }
    DrillSetup setup{cl.directory, supportFilesIn(findSupportDirectory()), writeNote, {}};
    std::vector<std::string> heldNotes;
    if (display->holdsNotes()) {
        setup.note = [&heldNotes](const std::string& note) { heldNotes.push_back(note); };
    }
    if (results != nullptr) {
        setup.exerciseEnded = [results](const ExerciseRecord& r) { results->append(r); };
    }
    std::string report;
    int code = runDrill(
        setup,
        [&]() -> Platform& {
            checkBeforeStart(cl, setup.support);
            return display->open();
        },
        report);
    code = withResults(code, results, report);
    if (const std::string lost = display->end(code); !lost.empty() && report.empty()) {
        report = "zorvin: " + printableText(lost) + "\n";
        code = exitcode::kFatal;
    }
    for (const std::string& note : heldNotes) {
        writeNote(note);
    }
    std::cerr << report;
    return code;
}

}  // namespace zorvin
