/*
 * Plays a key script against the program without real waiting. Script tokens are read only when
 * the program wants a key and none is queued, so "snap" shows the screen after the earlier keys
 * have been read. Delays and tones just move the virtual clock, which stamps each line of the
 * events log. When a key is needed and the script has run out, ScriptEnded is thrown to end the
 * run.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/Errors.h"
#include "platform/headless/ScreenDump.h"

namespace zorvin {

HeadlessPlatform::HeadlessPlatform(std::istream& keys, std::ostream& screenOut,
                                   std::ostream* events)
    : keys_(keys), screenOut_(screenOut), events_(events) {}

void HeadlessPlatform::logEvent(const std::string& what) {
    if (events_ != nullptr) {
        // Flushed line by line, so that a driver can follow the log while the run goes on.
        *events_ << clock_ << ' ' << what << '\n' << std::flush;
    }
}

// Queues the codes of the next key group, carrying out each "snap" before it. False means the
// script is finished, and scriptDone_ keeps it so.
bool HeadlessPlatform::typeNextGroup() {
    std::string token;
    while (!scriptDone_) {
        if (!(keys_ >> token)) {
            scriptDone_ = true;
            break;
        }
        if (token == "snap") {
            if (screen_ != nullptr) {
                screenOut_ << dumpScreen(*screen_) << std::flush;
            }
            if (snapHook_) {
                snapHook_();
            }
            continue;
        }
        for (int code : parseKeyGroup(token)) {
            waiting_.push_back(code);
        }
        return true;
    }
    return false;
}

void HeadlessPlatform::typeOrEnd() {
    if (!typeNextGroup()) {
        throw ScriptEnded{};
    }
}

int HeadlessPlatform::readKey() {
    lastTestFoundNone_ = false;
    if (waiting_.empty()) {
        typeOrEnd();
    }
    const int code = waiting_.front();
    waiting_.pop_front();
    logEvent("key " + std::to_string(code));
    return code;
}

// With nothing queued, the first test says no and the second types the next group or ends the run,
// so a polling loop cannot spin forever. delay and playTone leave the flag alone; readKey resets
// it.
bool HeadlessPlatform::keyWaiting() {
    if (!waiting_.empty()) {
        lastTestFoundNone_ = false;
        return true;
    }
    if (lastTestFoundNone_) {
        // A polling loop gets the next group at its second look.
        lastTestFoundNone_ = false;
        typeOrEnd();
        return true;
    }
    lastTestFoundNone_ = true;
    return false;
}

void HeadlessPlatform::setMode(int columns) {
    logEvent("mode " + std::to_string(columns));
}

void HeadlessPlatform::delay(int ms) {
    // Logged before the clock moves, so the stamp is the start: at 100, a delay of 50 logs "100
    // delay 50" and the next event is stamped 150.
    logEvent("delay " + std::to_string(ms));
    if (ms > 0) {
        clock_ += static_cast<std::uint32_t>(ms);
    }
}

void HeadlessPlatform::playTone(int hz, int ms) {
    logEvent("tone " + std::to_string(hz) + " " + std::to_string(ms));
    if (ms > 0) {
        clock_ += static_cast<std::uint32_t>(ms);
    }
}

void HeadlessPlatform::bell() {
    logEvent("bell");
}

void HeadlessPlatform::finish(int exitCode) {
    // Only the first exit code is logged; later calls do nothing.
    if (finished_) {
        return;
    }
    finished_ = true;
    logEvent("exit " + std::to_string(exitCode));
}

}  // namespace zorvin
