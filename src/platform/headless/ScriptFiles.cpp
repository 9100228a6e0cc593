/*
 * Opens the streams of a scripted run, pointing events, keys and screen at a standard stream or at
 * a file held in a member. Events come first, so that a later failure can also be logged there;
 * open returns an empty string on success, otherwise the message.
 */
#include "platform/headless/ScriptFiles.h"

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace zorvin {

std::string ScriptFiles::fail(const std::string& path, const char* how) {
    // Built before logExit runs, because its stream output may change errno.
    const std::string why = path + ": cannot open " + how + ": " + std::strerror(errno);
    logExit(exitcode::kFatal);
    return why;
}

void ScriptFiles::logExit(int code) {
    // While events is null, as when no events path is given, nothing is logged.
    if (events != nullptr) {
        *events << "0 exit " << code << '\n' << std::flush;
    }
}

std::string ScriptFiles::open(const ScriptPaths& paths, bool withKeys) {
    if (paths.events == "-") {
        events = &std::cerr;
    } else if (!paths.events.empty()) {
        eventsFile_.open(paths.events, std::ios::out | std::ios::trunc);
        if (!eventsFile_) {
            return fail(paths.events, "for writing");
        }
        events = &eventsFile_;
    }
    if (withKeys) {
        keys = &std::cin;
        if (paths.keys != "-") {
            keysFile_.open(paths.keys, std::ios::in);
            if (!keysFile_) {
                return fail(paths.keys, "for reading");
            }
            keys = &keysFile_;
        }
    }
    if (!paths.screen.empty() && paths.screen != "-") {
        screenFile_.open(paths.screen, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!screenFile_) {
            return fail(paths.screen, "for writing");
        }
        screen = &screenFile_;
    }
    return {};
}

}  // namespace zorvin
