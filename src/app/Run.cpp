#include "app/Run.h"

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Convert.h"
#include "app/HandOutPage.h"
#include "app/ScormPackage.h"
#include "app/Startup.h"
#include "app/SupportDir.h"
#include "app/WindowLoader.h"
#include "displays/headless/HeadlessPlatform.h"
#include "displays/headless/ScriptFiles.h"
#include "model/Program.h"
#include "passage/Catalogue.h"
#include "passage/Check.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"
#include "platform/WriteCheck.h"
#include "results/Report.h"
#include "results/ResultsLog.h"
#ifdef ZORVIN_HAVE_TERMINAL
#include "displays/terminal/TerminalPlatform.h"
#endif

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
    std::vector<std::string> names;
    std::string reason;
    if (!listPassageFiles(cl.directory, names, reason)) {
        throw FatalError(cl.directory + ": cannot read directory: " + reason);
    }
    // Nothing to choose: said at once, not after the splash, its tune, the greeting and help.
    if (names.empty()) {
        writeNote("no passage files (*.TXT) in " + cl.directory);
        throw ProgramExit{exitcode::kOk};
    }
}

void runDrill(Platform& platform, const CommandLine& cl, const SupportFiles& support,
              const std::function<void(const std::string&)>& note, ResultsLog* results,
              bool tabForF10 = false) {
    const auto program = std::make_unique<Program>(platform);
    program->note = note;
    program->tabForF10 = tabForF10;
    program->support = support;
    if (results != nullptr) {
        program->exerciseEnded = [results](const ExerciseRecord& r) { results->append(r); };
    }
    runProgram(*program, cl.directory);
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

ScriptPaths scriptPaths(const CommandLine& cl) {
    return {cl.keysPath, cl.screenPath, cl.eventsPath};
}

int runHeadless(const CommandLine& cl, ResultsLog* results) {
    ScriptFiles files;
    if (const Outcome opened = files.open(scriptPaths(cl), true); !opened) {
        std::cerr << "zorvin: " << opened.message() << "\n";
        return exitcode::kFatal;
    }
    HeadlessPlatform platform(*files.keys, *files.screen, files.events, files.keysName,
                              files.screenName, files.eventsName);
    std::string report;
    const SupportFiles support = supportFilesIn(findSupportDirectory());
    int code = withResults(runGuarded(
                               [&] {
                                   checkBeforeStart(cl, support);
                                   runDrill(platform, cl, support, writeNote, results);
                               },
                               report),
                           results, report);
    const std::string lost = platform.finish(code);
    if (!lost.empty() && report.empty()) {
        report = "zorvin: " + printableText(lost) + "\n";
        code = exitcode::kFatal;
    }
    std::cerr << report;
    return code;
}

#ifdef ZORVIN_HAVE_WINDOW
int runWindow(const CommandLine& cl, ResultsLog* results) {
    WindowOptions options;
    if (cl.animMs) {
        options.animMs = *cl.animMs;
    }
    options.mute = cl.mute;
    options.scale = cl.scale;
    options.scripted = cl.scripted;
    options.script = scriptPaths(cl);
    options.pngPattern = cl.pngPattern;
    std::unique_ptr<WindowDisplay> display;
    std::string report;
    const SupportFiles support = supportFilesIn(findSupportDirectory());
    const int code = withResults(runGuarded(
                                     [&] {
                                         checkBeforeStart(cl, support);
                                         display = openWindowDisplay(options);
                                         runDrill(*display, cl, support, writeNote, results);
                                     },
                                     report),
                                 results, report);
    if (display) {
        display->finish(code);
        display.reset();
    }
    std::cerr << report;
    return code;
}

// A desktop the window could open on: the terminal's messages offer it then.
// Only the terminal display asks, and a build may have the window without the terminal.
[[maybe_unused]] bool desktopAtHand() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Started from a terminal (not from the desktop menu, which gives the program none).
bool startedFromTerminal() {
    return ::isatty(STDIN_FILENO) != 0 || ::isatty(STDOUT_FILENO) != 0 ||
           ::isatty(STDERR_FILENO) != 0;
}
#endif

int runTerminal([[maybe_unused]] const CommandLine& cl, [[maybe_unused]] ResultsLog* results) {
#ifdef ZORVIN_HAVE_TERMINAL
    TerminalOptions options;
    if (cl.animMs) {
        options.animMs = *cl.animMs;
    }
    options.mute = cl.mute;
    const TerminalQuirks quirks = detectTerminalQuirks(std::getenv);
    options.bidi = cl.bidi.value_or(quirks.bidi);
    options.askToGrow = quirks.growsWhenAsked;
#ifdef ZORVIN_HAVE_WINDOW
    options.offerWindow = desktopAtHand();
#endif
    std::string report;
    // Notes wait while the display owns the terminal, so that they neither spoil the screen
    // nor vanish under it.
    std::vector<std::string> notes;
    const SupportFiles support = supportFilesIn(findSupportDirectory());
    const int code = withResults(
        runGuarded(
            [&] {
                checkBeforeStart(cl, support);
                const std::unique_ptr<Platform> platform = makeTerminalPlatform(options);
                runDrill(
                    *platform, cl, support,
                    [&notes](const std::string& note) { notes.push_back(note); }, results,
                    quirks.takesF10);
            },
            report),
        results, report);
    for (const std::string& note : notes) {
        writeNote(note);
    }
    std::cerr << report;
    return code;
#else
    std::cerr << "zorvin: the terminal display is not built into this program; use "
                 "--display=headless\n";
    return exitcode::kUsage;
#endif
}

// What standard output was given, flushed: code when all of it was written, else 1 with the
// reason on standard error.
int reportLostOutput(int code) {
    const Outcome flushed = flushChecked(std::cout, "standard output");
    if (flushed) {
        return code;
    }
    std::cerr << "zorvin: " << flushed.message() << "\n";
    return exitcode::kFatal;
}

}  // namespace

int runGuarded(const std::function<void()>& body, std::string& report) {
    try {
        body();
        return exitcode::kOk;
    } catch (const ProgramExit& e) {
        return e.code;
    } catch (const FatalError& e) {
        report = "zorvin: " + printableText(e.what()) + "\n";
        return exitcode::kFatal;
    } catch (const std::bad_alloc&) {
        report = "zorvin: out of memory\n";
        return exitcode::kOutOfMemory;
    } catch (const ScriptEnded&) {
        report = "zorvin: the key script ended while a key was needed\n";
        return exitcode::kScriptEnded;
    } catch (const BadKeyToken& e) {
        // The token is escaped and shortened in the message already.
        report = std::string("zorvin: keys: ") + e.what() + "\n";
        return exitcode::kUsage;
    } catch (const std::exception& e) {
        report = std::string("zorvin: internal error: ") + e.what() + "\n";
        return exitcode::kFatal;
    }
}

int runZorvin(const std::vector<std::string>& args) {
    CommandLine cl;
    try {
        cl = parseCommandLine(args);
    } catch (const UsageError& e) {
        // The reason quotes the argument, which may be a file name with control bytes in it
        // or of any length (a glob over a folder others can write to).
        constexpr std::size_t kLongestReason = 400;
        std::cerr << "zorvin: " << printableText(e.what(), kLongestReason) << "\n" << usageHint();
        return exitcode::kUsage;
    }
    if (cl.help || cl.version) {
        if (cl.help) {
            std::cout << usageText();
        } else {
            std::cout << "zorvin " << ZORVIN_VERSION << "\n";
        }
        return reportLostOutput(exitcode::kOk);
    }
    if (cl.check) {
        const std::vector<std::string> paths =
            cl.checkPaths.empty() ? std::vector<std::string>{cl.directory} : cl.checkPaths;
        std::string report;
        int code = exitcode::kOk;
        const int guarded =
            runGuarded([&] { code = runCheck(paths, std::cout, cl.encoding); }, report);
        std::cerr << report;
        return reportLostOutput(guarded == exitcode::kOk ? code : guarded);
    }
    if (cl.convert) {
        std::string report;
        int code = exitcode::kOk;
        const int guarded = runGuarded(
            [&] {
                code = runConvert(cl.convertPaths[0], cl.convertPaths[1], cl.encoding, std::cout,
                                  std::cerr, cl.dropPoints);
            },
            report);
        std::cerr << report;
        return guarded == exitcode::kOk ? code : guarded;
    }
    if (cl.page) {
        std::string report;
        int code = exitcode::kOk;
        const int guarded = runGuarded(
            [&] {
                code = runPage(findBuiltPage(), cl.pagePaths[0], cl.pagePaths[1], std::cout,
                               std::cerr);
            },
            report);
        std::cerr << report;
        return reportLostOutput(guarded == exitcode::kOk ? code : guarded);
    }
    if (cl.scorm) {
        std::string report;
        int code = exitcode::kOk;
        const int guarded = runGuarded(
            [&] {
                code = runScorm(findBuiltPage(), cl.scormPaths[0], cl.scormPaths[1],
                                {cl.packageTitle, cl.packageId, cl.masteryScore}, std::cout,
                                std::cerr);
            },
            report);
        std::cerr << report;
        return reportLostOutput(guarded == exitcode::kOk ? code : guarded);
    }
    if (cl.report) {
        return reportLostOutput(runReport(cl.reportPaths, cl.csv, std::cout, std::cerr));
    }
    std::optional<ResultsLog> results;
    if (!cl.resultsPath.empty()) {
        results.emplace(cl.resultsPath, cl.pupil.empty() ? loginName() : cl.pupil, machineName());
        // Told now, before the pupil starts, not after the exercise whose results it loses.
        if (const Outcome open = results->checkOpen(); !open) {
            std::cerr << "zorvin: " << open.message() << '\n';
            return exitcode::kFatal;
        }
    }
    ResultsLog* log = results ? &*results : nullptr;
    Display display = cl.display;
#ifdef ZORVIN_HAVE_WINDOW
    if (!cl.displayChosen && !startedFromTerminal()) {
        display = Display::Window;
    }
#endif
    switch (display) {
        case Display::Headless:
            return runHeadless(cl, log);
        case Display::Window:
#ifdef ZORVIN_HAVE_WINDOW
            return runWindow(cl, log);
#else
            std::cerr << "zorvin: the window display is not built into this program; use "
                         "--display=terminal or --display=headless\n";
            return exitcode::kUsage;
#endif
        case Display::Terminal:
            break;
    }
    return runTerminal(cl, log);
}

}  // namespace zorvin
