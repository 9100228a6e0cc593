#include "displays/terminal/TerminalWait.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "displays/sound/ToneGenerator.h"
#include "displays/terminal/TerminalGuard.h"
#include "displays/terminal/TerminalOutput.h"
#include "platform/Errors.h"
#include "platform/KeyCodes.h"
#include "platform/SteadyClock.h"

namespace zorvin {

namespace {

// How long a key test that finds nothing waits before it answers, so that a polling loop
// sleeps in the kernel instead of spinning; a key typed meanwhile ends the wait at once. A key
// test among other work (the splash between its banner steps) waits briefly; one that follows
// another key test with nothing in between is a loop that does nothing but wait, and waits
// longer.
constexpr int kKeyTestWaitMs = 10;
constexpr int kKeyTestLoopWaitMs = 100;
// Without the wake-up pipe (no descriptor was left for it, say under "ulimit -n 4") a signal
// still cuts a wait short, and waits are kept this short to see one that came just before.
constexpr int kNoPipeWaitMs = 100;

}  // namespace

TerminalWait::TerminalWait(TerminalOutput& output, ToneGenerator& tone, int animMs)
    : output_(output),
      tone_(tone),
      waits_(*this, {.firstKeyTestMs = kKeyTestWaitMs,
                     .loopKeyTestMs = kKeyTestLoopWaitMs,
                     .pausesEndKeyLoop = true,
                     .frameMs = animMs}) {}

void TerminalWait::handleEvents() {
    const auto events = terminal_guard::takeEvents();
    if (events.resumed) {
        output_.resume();
    } else if (events.resized) {
        output_.relayout();
    }
}

void TerminalWait::pump(int timeoutMs) {
    std::array<pollfd, 2> fds{};
    fds[0] = {STDIN_FILENO, POLLIN, 0};
    fds[1] = {terminal_guard::wakeFd(), POLLIN, 0};
    const bool piped = fds[1].fd >= 0;
    const nfds_t count = piped ? 2 : 1;
    if (!piped && (timeoutMs < 0 || timeoutMs > kNoPipeWaitMs)) {
        timeoutMs = kNoPipeWaitMs;
    }
    timespec ts{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    const int n = ::ppoll(fds.data(), count, timeoutMs < 0 ? nullptr : &ts, nullptr);
    if (n < 0 && errno != EINTR) {
        throw FatalError(std::string("waiting for the keyboard failed: ") + std::strerror(errno));
    }
    if (!piped || (n > 0 && fds[1].revents != 0)) {
        handleEvents();
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buf[256];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            throw FatalError("the terminal has gone away");
        }
        if (got > 0) {
            keys_.feed(std::string_view(buf, static_cast<std::size_t>(got)), steadyMs());
        }
    }
    keys_.expire(steadyMs());
    if (output_.tooSmall()) {
        dropKeysAtNotice();
    }
}

void TerminalWait::dropKeysAtNotice() {
    // Keys typed at the notice would act on a screen nobody can see, all but Esc, which the
    // notice offers as the way out.
    while (keys_.hasKey()) {
        const int code = keys_.nextKey();
        if (code == keys::kExtended) {
            if (keys_.hasKey()) {
                keys_.nextKey();  // its scan code
            }
        } else if (code == keys::kEsc) {
            keys_.clear();
            endedWith_ = exitcode::kOk;
            return;
        }
    }
    // What has not been decoded yet stays: it may be an Esc whose time has not come.
}

void TerminalWait::sleep(int ms) {
    if (output_.tooSmall()) {
        // Nothing is shown, but Esc at the notice is taken at once, even during the tune.
        pump(ms);
        return;
    }
    // Only wake-ups are watched here: typed keys wait in the terminal's buffer.
    pollfd fd{terminal_guard::wakeFd(), POLLIN, 0};
    const int left = fd.fd >= 0 ? ms : std::min(ms, kNoPipeWaitMs);
    timespec ts{left / 1000, static_cast<long>(left % 1000) * 1000000L};
    const int n = ::ppoll(&fd, fd.fd >= 0 ? 1 : 0, &ts, nullptr);
    if (n != 0 || fd.fd < 0) {
        handleEvents();
    }
    // A lone Esc read before the pause becomes its key when its time has come.
    keys_.expire(steadyMs());
}

void TerminalWait::present() {
    output_.present();
}

bool TerminalWait::keyReady() {
    keys_.expire(steadyMs());
    return !output_.tooSmall() && keys_.hasKey();
}

double TerminalWait::nowMs() {
    return static_cast<double>(steadyUs()) / 1000;
}

int TerminalWait::msToWake() {
    return keys_.msUntilExpiry(steadyMs());
}

void TerminalWait::keyWaitBegins() {
    tone_.idle();
}

void TerminalWait::playTone(int hz, int ms) {
    waits_.pause(ms, [&] { tone_.start(hz, ms); });
}

}  // namespace zorvin
