/*
 * Turns the command line into one mode of the program and that mode's end into an exit code.
 * runZorvin parses the arguments, then tests the modes in a fixed order and returns from the first
 * that is set; with none set it runs the drill on a display. Check, convert, page and SCORM modes
 * run inside runGuarded, which maps exceptions to a code and a line for standard error. Most modes
 * that print then pass their code through reportLostOutput, so output that could not be written is
 * not taken for success.
 */
#include "app/Run.h"

#include <cstddef>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Convert.h"
#include "app/HandOutPage.h"
#include "app/RunDisplay.h"
#include "app/ScormPackage.h"
#include "displays/headless/KeyTokens.h"
#include "passage/Check.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/SafeText.h"
#include "platform/WriteCheck.h"
#include "results/Report.h"
#include "results/ResultsLog.h"

namespace zorvin {

namespace {

// What standard output was given, flushed: code when all of it was written, else 1 with the
// reason on standard error.
int reportLostOutput(int code) {
    // Output is buffered, so a full disk may show only at the flush; the code is therefore settled
    // after it.
    const Outcome flushed = flushChecked(std::cout, "standard output");
    if (flushed) {
        return code;
    }
    std::cerr << "zorvin: " << flushed.message() << "\n";
    return exitcode::kFatal;
}

}  // namespace

// The first matching handler wins, so the std::exception one has to stay last: std::bad_alloc
// derives from it and would otherwise be reported as an internal error. Something thrown that is
// neither named here nor a std::exception passes through to the caller.
int runGuarded(const std::function<void()>& body, std::string& report) {
    try {
        body();
        return exitcode::kOk;
    } catch (const ProgramExit& e) {
        // The report stays as it was: whoever throws ProgramExit has already said what there is to
        // say, as checkBeforeStart does when there is no passage.
        return e.code;
    } catch (const FatalError& e) {
        // The message can quote a path from the command line, so it is made printable first.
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
        // Help wins when both are asked for.
        if (cl.help) {
            std::cout << usageText();
        } else {
            std::cout << "zorvin " << ZORVIN_VERSION << "\n";
        }
        return reportLostOutput(exitcode::kOk);
    }
    if (cl.check) {
        // Without paths of its own the check covers the drill's directory.
        const std::vector<std::string> paths =
            cl.checkPaths.empty() ? std::vector<std::string>{cl.directory} : cl.checkPaths;
        std::string report;
        int code = exitcode::kOk;
        // Two codes are kept apart: code is what the body returned, guarded is how it ended. When
        // the body throws, code is still kOk, so guarded has to win; when it returns normally,
        // guarded is kOk and code counts. The modes below use the same pair.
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
                // Both paths are indexed without a test, so the parser must have supplied two
                // whenever this mode is set.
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
    // Stays empty without a results path, and runDisplay then gets a null pointer. It is declared
    // out here so that the log outlives the run that appends to it.
    std::optional<ResultsLog> results;
    if (!cl.resultsPath.empty()) {
        results.emplace(cl.resultsPath, cl.pupil.empty() ? loginName() : cl.pupil, machineName());
        // Told now, before the pupil starts, not after the exercise whose results it loses.
        if (const Outcome open = results->checkOpen(); !open) {
            std::cerr << "zorvin: " << open.message() << '\n';
            return exitcode::kFatal;
        }
    }
    return runDisplay(displayEntry(startingDisplay(cl)), cl, results ? &*results : nullptr);
}

}  // namespace zorvin
