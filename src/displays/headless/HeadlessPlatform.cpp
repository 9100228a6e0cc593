// The headless display: what tests and outside tools drive, under a fixed contract.
// Does:
//  - keep the screen in memory only and touch no terminal;
//  - read key tokens one group at a time and only when a key is needed (KeyTokens), a key test
//    typing the next group at its second empty look in a row (the wait policy, WaitPolicy,
//    with a key script's times);
//  - write the screen at every "snap" (ScreenDump) and one line per event with the virtual
//    time, flushed as written;
//  - advance a virtual clock from 0 at every delay and tone, never sleeping, so that the same
//    files and keys give the same run;
//  - end the run with ScriptEnded (exit code 4) when a key is needed and no token is left;
//  - write "T exit CODE" at finish, and give back why it could not.
// Does not:
//  - sound, pace animations (frames take no time) or present anything between snaps;
//  - turn "?" or Tab into F1 or F10: a script types every key as it names it;
//  - show what the screen means (the dumps hold cells and their points only).

#include "displays/headless/HeadlessPlatform.h"

#include <utility>

#include "displays/headless/ScreenDump.h"
#include "platform/Errors.h"
#include "platform/WriteCheck.h"

namespace zorvin {

HeadlessPlatform::HeadlessPlatform(std::istream& keys, std::ostream& screenOut,
                                   std::ostream* events, std::string keysName,
                                   std::string screenName, std::string eventsName)
    : keys_(keys),
      screenOut_(screenOut),
      events_(events),
      keysName_(std::move(keysName)),
      screenName_(std::move(screenName)),
      eventsName_(std::move(eventsName)) {}

void HeadlessPlatform::logEvent(const std::string& what) {
    if (events_ != nullptr) {
        // Flushed line by line, so that a driver can follow the log while the run goes on.
        *events_ << clockMs() << ' ' << what << '\n';
        flushOrFail(*events_, eventsName_);
    }
}

bool HeadlessPlatform::typeNextGroup() {
    std::string token;
    while (!scriptDone_) {
        const bool atStart = !scriptStarted_;
        scriptStarted_ = true;
        if (!readKeyToken(keys_, token, atStart)) {
            if (keys_.bad()) {
                throw FatalError(keysName_ + ": cannot read");
            }
            scriptDone_ = true;
            break;
        }
        if (token == "snap") {
            if (screen_ != nullptr) {
                screenOut_ << dumpScreen(*screen_);
                flushOrFail(screenOut_, screenName_);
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
    return waits_.readKey();
}

bool HeadlessPlatform::keyWaiting() {
    return waits_.keyWaiting();
}

int HeadlessPlatform::takeKey() {
    const int code = waiting_.front();
    waiting_.pop_front();
    logEvent("key " + std::to_string(code));
    return code;
}

void HeadlessPlatform::waitForKey(int timeoutMs) {
    if (timeoutMs < 0) {
        typeOrEnd();
    } else {
        sleep(timeoutMs);
    }
}

void HeadlessPlatform::setMode(int columns) {
    logEvent("mode " + std::to_string(columns));
}

void HeadlessPlatform::delay(int ms) {
    waits_.pause(ms, [&] { logEvent("delay " + std::to_string(ms)); });
}

void HeadlessPlatform::playTone(int hz, int ms) {
    waits_.pause(ms, [&] { logEvent("tone " + std::to_string(hz) + " " + std::to_string(ms)); });
}

void HeadlessPlatform::bell() {
    logEvent("bell");
}

std::string HeadlessPlatform::finish(int exitCode) {
    if (finished_ || events_ == nullptr) {
        return {};
    }
    finished_ = true;
    *events_ << clockMs() << " exit " << exitCode << '\n';
    return flushChecked(*events_, eventsName_).message();
}

}  // namespace zorvin
