/*
 * Opens the streams of a scripted run and points the public members at them, leaving the standard
 * streams where no file is named. The event log is opened first, so that a later file that fails
 * to open can still have its exit logged. The file streams belong to the object, so it must
 * outlive every use of those pointers.
 */
#include "displays/headless/ScriptFiles.h"

#include <cerrno>

#include "platform/Errors.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"

namespace zorvin {

Failure ScriptFiles::fail(const std::string& path, const char* how) {
    // errno is read before logExit writes to the log, which could change it.
    const Failure why = Failure::ofError(errno).about(printableText(path) + ": cannot open " + how);
    logExit(exitcode::kFatal);
    return why;
}

void ScriptFiles::logExit(int code) {
    if (events != nullptr) {
        *events << "0 exit " << code << '\n' << std::flush;
    }
}

std::string eventsNameOf(const ScriptPaths& paths) {
    return paths.events == "-" ? "standard error" : paths.events;
}

Outcome ScriptFiles::open(const ScriptPaths& paths, bool withKeys) {
    if (paths.events == "-") {
        events = &std::cerr;
    } else if (!paths.events.empty()) {
        eventsFile_.open(paths.events, std::ios::out | std::ios::trunc);
        if (!eventsFile_) {
            return fail(paths.events, "for writing");
        }
        // Set only once the file is open: if the log itself fails, events stays null and logExit
        // writes nothing.
        events = &eventsFile_;
    }
    eventsName = eventsNameOf(paths);
    if (withKeys) {
        keys = &std::cin;
        if (paths.keys != "-") {
            // A directory opens for reading here, and would read as an empty script.
            if (isDirectory(paths.keys)) {
                // fail takes its reason from errno, and no open has failed here to set it.
                errno = EISDIR;
                return fail(paths.keys, "for reading");
            }
            keysFile_.open(paths.keys, std::ios::in | std::ios::binary);
            if (!keysFile_) {
                return fail(paths.keys, "for reading");
            }
            keys = &keysFile_;
            keysName = paths.keys;
        }
    }
    if (!paths.screen.empty() && paths.screen != "-") {
        screenFile_.open(paths.screen, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!screenFile_) {
            return fail(paths.screen, "for writing");
        }
        screen = &screenFile_;
        screenName = paths.screen;
    }
    return {};
}

}  // namespace zorvin
