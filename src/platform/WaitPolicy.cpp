/*
 * Runs the waits for keys, key tests and pauses through one loop, waitFor, which takes in input,
 * checks the deadline, sleeps until the nearest event and presents again. Each round goes through
 * ready(), so a display that has ended the run stops any wait by a thrown ProgramExit.
 * lastTestFoundNone_ carries over between calls and picks how long an empty key test may wait.
 */
#include "platform/WaitPolicy.h"

#include <algorithm>
#include <cmath>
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

double deadlineIn(double now, int ms) {
    return now + std::max(0, ms);
}

// Whole milliseconds to wait, rounded up so that a wait never ends before its deadline.
int msUntil(double deadline, double now) {
    // With 0.2 ms left this gives 1, not 0. The cap comes before the cast, since a double too
    // large for int has no defined conversion.
    return static_cast<int>(
        std::min(std::ceil(deadline - now), static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void WaitPolicy::endIfAsked(WaitingDisplay& display) {
    if (const std::optional<int> code = display.endedWith()) {
        throw ProgramExit{*code};
    }
}

bool WaitPolicy::ready() {
    // Input is taken in first, as that may be what ends the run; the end then wins over a waiting
    // key.
    const bool got = display_.keyReady();
    endIfAsked(display_);
    return got;
}

void WaitPolicy::waitFor(std::optional<double> deadlineMs, bool forKey) {
    for (;;) {
        // What has come is taken in during a pause too (a window's events); its keys wait.
        if (ready() && forKey) {
            return;
        }
        const double now = display_.nowMs();
        if (deadlineMs && now >= *deadlineMs) {
            return;
        }
        int timeout = -1;
        if (deadlineMs) {
            timeout = msUntil(*deadlineMs, now);
        }
        // The display may want to wake before the deadline; the loop then presents and works out
        // the rest of the wait afresh.
        timeout = sooner(timeout, display_.msToWake());
        if (forKey) {
            display_.waitForKey(timeout);
        } else {
            display_.sleep(timeout);
        }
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
    // With a wait of 0 the deadline is already reached, so waitFor looks once and returns without
    // sleeping.
    const int waitMs = lastTestFoundNone_ ? times_.loopKeyTestMs : times_.firstKeyTestMs;
    if (waitMs != 0) {
        display_.keyWaitBegins();
    }
    waitFor(waitMs < 0 ? std::nullopt : std::optional(deadlineIn(display_.nowMs(), waitMs)), true);
    // waitFor does not tell whether a key or the deadline ended it, so the keyboard is asked
    // again.
    const bool got = ready();
    lastTestFoundNone_ = !got;
    return got;
}

void WaitPolicy::pause(int ms, const std::function<void()>& begin) {
    if (times_.pausesEndKeyLoop) {
        lastTestFoundNone_ = false;
    }
    // Taken before present and begin, so the time they use counts as part of the pause.
    const double deadline = deadlineIn(display_.nowMs(), ms);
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
