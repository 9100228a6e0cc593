#include "platform/WaitPolicy.h"

#include <algorithm>
#include <limits>

#include "platform/Errors.h"

namespace zorvin {

namespace {

// The sooner of two timeouts, where -1 is no timeout.
int sooner(int a, int b) {
    if (a < 0) {
        return b;
    }
    return b < 0 ? a : std::min(a, b);
}

std::uint64_t deadlineIn(std::uint64_t now, int ms) {
    return now + static_cast<std::uint64_t>(std::max(0, ms));
}

}  // namespace

void WaitPolicy::endIfAsked(WaitingDisplay& display) {
    if (const std::optional<int> code = display.endedWith()) {
        throw ProgramExit{*code};
    }
}

bool WaitPolicy::ready() {
    const bool got = display_.keyReady();
    endIfAsked(display_);
    return got;
}

void WaitPolicy::waitFor(std::optional<std::uint64_t> deadlineMs, bool forKey) {
    for (;;) {
        // What has come is taken in during a pause too (a window's events); its keys wait.
        if (ready() && forKey) {
            return;
        }
        const std::uint64_t now = display_.nowMs();
        if (deadlineMs && now >= *deadlineMs) {
            return;
        }
        int timeout = -1;
        if (deadlineMs) {
            timeout = static_cast<int>(
                std::min<std::uint64_t>(*deadlineMs - now, std::numeric_limits<int>::max()));
        }
        timeout = sooner(timeout, display_.msToWake());
        if (forKey) {
            display_.waitForKey(timeout);
        } else {
            display_.sleep(timeout);
        }
        endIfAsked(display_);
        display_.present();
    }
}

int WaitPolicy::readKey() {
    lastTestFoundNone_ = false;
    display_.present();
    display_.keyWaitBegins();
    waitFor(std::nullopt, true);
    return display_.takeKey();
}

bool WaitPolicy::keyWaiting() {
    display_.present();
    if (ready()) {
        lastTestFoundNone_ = false;
        return true;
    }
    const int waitMs = lastTestFoundNone_ ? times_.loopKeyTestMs : times_.firstKeyTestMs;
    if (waitMs != 0) {
        display_.keyWaitBegins();
    }
    waitFor(waitMs < 0 ? std::nullopt : std::optional(deadlineIn(display_.nowMs(), waitMs)), true);
    const bool got = ready();
    lastTestFoundNone_ = !got;
    return got;
}

void WaitPolicy::pause(int ms, const std::function<void()>& begin) {
    if (times_.pausesEndKeyLoop) {
        lastTestFoundNone_ = false;
    }
    const std::uint64_t deadline = deadlineIn(display_.nowMs(), ms);
    display_.present();
    if (begin) {
        begin();
    }
    waitFor(deadline, false);
}

void WaitPolicy::frameDrawn() {
    if (times_.pausesEndKeyLoop) {
        lastTestFoundNone_ = false;
    }
    if (times_.frameMs > 0) {
        pause(times_.frameMs);
    }
}

}  // namespace zorvin
