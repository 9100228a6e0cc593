#include "app/Run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Convert.h"
#include "app/Report.h"
#include "app/ResultsLog.h"
#include "app/Startup.h"
#include "app/SupportDir.h"
#include "model/Program.h"
#include "passage/Check.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef ZORVIN_HAVE_TERMINAL
#include "platform/terminal/TerminalPlatform.h"
#endif

namespace zorvin {

namespace {

// Runs body and turns every way it can end into an exit code; report gets the line for
// standard error, if any. The body's own objects (the display among them) are gone by the
// time this returns, so the terminal is back when the report is written.
int runGuarded(const std::function<void()>& body, std::string& report) {
    try {
        body();
        return exitcode::kOk;
    } catch (const ProgramExit& e) {
        return e.code;
    } catch (const FatalError& e) {
        report = std::string("zorvin: ") + e.what() + "\n";
        return exitcode::kFatal;
    } catch (const std::bad_alloc&) {
        report = "zorvin: out of memory\n";
        return exitcode::kOutOfMemory;
    } catch (const ScriptEnded&) {
        report = "zorvin: the key script ended while a key was needed\n";
        return exitcode::kScriptEnded;
    } catch (const BadKeyToken& e) {
        report = std::string("zorvin: keys: ") + e.what() + "\n";
        return exitcode::kUsage;
    } catch (const std::exception& e) {
        report = std::string("zorvin: internal error: ") + e.what() + "\n";
        return exitcode::kFatal;
    }
}

// Writes "zorvin: <note>" on standard error.
void writeNote(const std::string& note) {
    std::cerr << "zorvin: " << note << '\n' << std::flush;
}

void runDrill(Platform& platform, const CommandLine& cl,
              const std::function<void(const std::string&)>& note, ResultsLog* results,
              bool tabForF10 = false) {
    const auto program = std::make_unique<Program>(platform);
    program->note = note;
    program->tabForF10 = tabForF10;
    program->support = supportFilesIn(findSupportDirectory());
    if (results != nullptr) {
        program->exerciseEnded = [results](const ExerciseRecord& r) { results->append(r); };
    }
    runProgram(*program, cl.directory);
}

// A results record that could not be kept turns an orderly end into a failure, told after the
// run so that the pupil was never stopped by it.
int withResults(int code, const ResultsLog* results, std::string& report) {
    if (results == nullptr || results->failure().empty()) {
        return code;
    }
    report += "zorvin: " + results->failure() + "\n";
    return code == exitcode::kOk ? exitcode::kFatal : code;
}

std::string cannotOpen(const std::string& path, const char* how) {
    return "zorvin: " + path + ": cannot open " + how + ": " + std::strerror(errno) + "\n";
}

int runHeadless(const CommandLine& cl, ResultsLog* results) {
    std::ofstream eventsFile;
    if (!cl.eventsPath.empty()) {
        eventsFile.open(cl.eventsPath, std::ios::out | std::ios::trunc);
        if (!eventsFile) {
            std::cerr << cannotOpen(cl.eventsPath, "for writing");
            return exitcode::kFatal;
        }
    }
    std::ostream* events = eventsFile.is_open() ? &eventsFile : nullptr;
    auto fail = [&](const std::string& report) {
        if (events != nullptr) {
            *events << "0 exit " << exitcode::kFatal << '\n' << std::flush;
        }
        std::cerr << report;
        return exitcode::kFatal;
    };

    std::ifstream keysFile;
    if (cl.keysPath != "-") {
        keysFile.open(cl.keysPath, std::ios::in);
        if (!keysFile) {
            return fail(cannotOpen(cl.keysPath, "for reading"));
        }
    }
    std::ofstream screenFile;
    if (!cl.screenPath.empty()) {
        screenFile.open(cl.screenPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!screenFile) {
            return fail(cannotOpen(cl.screenPath, "for writing"));
        }
    }
    std::istream& keys = keysFile.is_open() ? static_cast<std::istream&>(keysFile) : std::cin;
    std::ostream& screen =
        screenFile.is_open() ? static_cast<std::ostream&>(screenFile) : std::cout;

    HeadlessPlatform platform(keys, screen, events);
    std::string report;
    const int code = withResults(
        runGuarded([&] { runDrill(platform, cl, writeNote, results); }, report), results, report);
    platform.finish(code);
    std::cerr << report;
    return code;
}

int runTerminal([[maybe_unused]] const CommandLine& cl, [[maybe_unused]] ResultsLog* results) {
#ifdef ZORVIN_HAVE_TERMINAL
    TerminalOptions options;
    if (cl.animMs) {
        options.animMs = *cl.animMs;
    }
    options.mute = cl.mute;
    const TerminalQuirks quirks = detectTerminalQuirks(std::getenv);
    options.bidi = cl.bidi.value_or(quirks.bidi);
    std::string report;
    // Notes wait while the display owns the terminal, so that they neither spoil the screen
    // nor vanish under it.
    std::vector<std::string> notes;
    const int code = withResults(
        runGuarded(
            [&] {
                const std::unique_ptr<Platform> platform = makeTerminalPlatform(options);
                runDrill(
                    *platform, cl, [&notes](const std::string& note) { notes.push_back(note); },
                    results, quirks.takesF10);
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

}  // namespace

int runZorvin(const std::vector<std::string>& args) {
    CommandLine cl;
    try {
        cl = parseCommandLine(args);
    } catch (const UsageError& e) {
        std::cerr << "zorvin: " << e.what() << "\n" << usageText();
        return exitcode::kUsage;
    }
    if (cl.help) {
        std::cout << usageText();
        return exitcode::kOk;
    }
    if (cl.version) {
        std::cout << "zorvin " << ZORVIN_VERSION << "\n";
        return exitcode::kOk;
    }
    if (cl.check) {
        const std::vector<std::string> paths =
            cl.checkPaths.empty() ? std::vector<std::string>{cl.directory} : cl.checkPaths;
        std::string report;
        int code = exitcode::kOk;
        const int guarded = runGuarded([&] { code = runCheck(paths, std::cout); }, report);
        std::cout << std::flush;
        std::cerr << report;
        return guarded == exitcode::kOk ? code : guarded;
    }
    if (cl.convert) {
        std::string report;
        int code = exitcode::kOk;
        const int guarded = runGuarded(
            [&] {
                code = runConvert(cl.convertPaths[0], cl.convertPaths[1], cl.encoding, std::cout,
                                  std::cerr);
            },
            report);
        std::cerr << report;
        return guarded == exitcode::kOk ? code : guarded;
    }
    if (cl.report) {
        return runReport(cl.reportPaths, cl.csv, std::cout, std::cerr);
    }
    std::optional<ResultsLog> results;
    if (!cl.resultsPath.empty()) {
        results.emplace(cl.resultsPath, cl.pupil.empty() ? loginName() : cl.pupil, machineName());
    }
    ResultsLog* log = results ? &*results : nullptr;
    switch (cl.display) {
        case Display::Headless:
            return runHeadless(cl, log);
        case Display::Window:
            std::cerr << "zorvin: the window display is not built into this program; use "
                         "--display=terminal or --display=headless\n";
            return exitcode::kUsage;
        case Display::Terminal:
            break;
    }
    return runTerminal(cl, log);
}

}  // namespace zorvin
