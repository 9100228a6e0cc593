/*
 * Keeps in static storage what is needed to hand the terminal back, and installs the handlers that
 * do it. arm fills that state and then raises gActive. After that, either restore runs the orderly
 * callback in normal context, or a handler goes through emergencyRestore, which acts only while
 * gActive is set and clears it. Stop, continue and resize signals set a flag and write a byte to a
 * pipe; takeEvents turns both into a report outside the handler. After a stop, gActive stays clear
 * until rearm.
 */
#include "displays/terminal/TerminalGuard.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace zorvin::terminal_guard {

namespace {

// A fixed buffer, because a signal handler must not allocate; arm copies at most this many bytes
// into it.
constexpr std::size_t kRestoreCapacity = 512;

// Everything here is read by signal handlers.
char gRestoreBytes[kRestoreCapacity];
std::size_t gRestoreLength = 0;
struct termios gOriginal;
bool gHaveOriginal = false;
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gResumed = 0;
int gPipe[2] = {-1, -1};
void (*gOrderly)() = nullptr;
bool gAtexitRegistered = false;
std::terminate_handler gPreviousTerminate = nullptr;

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal whose default action ends the process; taken over only while it has that
// default (one ignored, like SIGPIPE, stays ignored, and a handler of a sanitizer stays).
constexpr std::array<int, 17> kOtherEndingSignals = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU, SIGXFSZ, SIGIO,
    SIGPWR,  SIGSYS,  SIGTRAP, SIGBUS,    SIGFPE,  SIGILL,  SIGSEGV, SIGABRT};
// Indexed by signal number: whether arm replaced a default action, and so whether restore has one
// to put back.
bool gTakenOver[NSIG] = {};
struct sigaction gSaved[NSIG];
bool gHandlersInstalled = false;

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Only async-signal-safe calls: write and tcsetattr.
void emergencyRestore() {
    if (!gActive) {
        return;
    }
    // Cleared before writing, so a second signal that interrupts the write does not send the bytes
    // again.
    gActive = 0;
    writeAll(STDOUT_FILENO, gRestoreBytes, gRestoreLength);
    if (gHaveOriginal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gOriginal);
    }
}

void wake() {
    // The handler may interrupt code that is about to look at errno, so the write below must not
    // leave a changed value behind.
    const int saved = errno;
    if (gPipe[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &c, 1);
    }
    errno = saved;
}

void onEndingSignal(int sig) {
    emergencyRestore();
    // Die of the same signal, so the parent sees the real cause.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void onStop(int) {
    const int saved = errno;
    // Read before emergencyRestore, which clears gActive.
    const bool wasActive = gActive != 0;
    emergencyRestore();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &dfl, &ours);
    // SIGTSTP is blocked while its own handler runs; unless it is unblocked here, the raise would
    // stay pending and the process would not stop at this point.
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT
    ::sigaction(SIGTSTP, &ours, nullptr);
    if (wasActive) {
        gResumed = 1;
        wake();
    }
    errno = saved;
}

void onContinue(int) {
    gResumed = 1;
    wake();
}

void onResize(int) {
    gResized = 1;
    wake();
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    ::sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, &gSaved[sig]);
}

void atExit() {
    restore();
}

void onTerminate() {
    emergencyRestore();
    if (gPreviousTerminate != nullptr) {
        gPreviousTerminate();
    }
    std::abort();
}

// The pipe is opened once and kept for later calls of arm. Both ends are non-blocking: takeEvents
// can read until nothing is left, and a handler cannot hang on a full pipe, which already holds
// bytes enough to wake the reader.
void openPipe() {
    if (gPipe[0] >= 0) {
        return;
    }
    if (::pipe(gPipe) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    for (int fd : gPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

}  // namespace

void saveOriginalMode() {
    gHaveOriginal = ::tcgetattr(STDIN_FILENO, &gOriginal) == 0;
}

void arm(const std::string& restoreBytes, void (*orderly)()) {
    const std::size_t n = std::min(restoreBytes.size(), kRestoreCapacity);
    std::memcpy(gRestoreBytes, restoreBytes.data(), n);
    gRestoreLength = n;
    gOrderly = orderly;
    openPipe();
    gResized = 0;
    gResumed = 0;
    // Set after the bytes, their length and the pipe are ready, since a handler that sees it set
    // uses them at once.
    gActive = 1;
    if (!gHandlersInstalled) {
        for (int sig : kEndingSignals) {
            install(sig, onEndingSignal);
        }
        auto takeOver = [](int sig) {
            struct sigaction now {};
            gTakenOver[sig] = ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_DFL &&
                              (now.sa_flags & SA_SIGINFO) == 0;
            if (gTakenOver[sig]) {
                install(sig, onEndingSignal);
            }
        };
        for (int sig : kOtherEndingSignals) {
            takeOver(sig);
        }
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
            takeOver(sig);
        }
        install(SIGTSTP, onStop);
        install(SIGCONT, onContinue);
        install(SIGWINCH, onResize);
        gHandlersInstalled = true;
    }
    if (!gAtexitRegistered) {
        std::atexit(atExit);
        gAtexitRegistered = true;
    }
    gPreviousTerminate = std::set_terminate(onTerminate);
}

void rearm() {
    gActive = 1;
}

void restore() {
    if (gHandlersInstalled) {
        // Handlers first, so that a signal arriving now cannot restore a second time.
        for (int sig : kEndingSignals) {
            ::sigaction(sig, &gSaved[sig], nullptr);
        }
        for (int sig = 1; sig < NSIG; ++sig) {
            if (gTakenOver[sig]) {
                ::sigaction(sig, &gSaved[sig], nullptr);
                gTakenOver[sig] = false;
            }
        }
        for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) {
            ::sigaction(sig, &gSaved[sig], nullptr);
        }
        gHandlersInstalled = false;
        std::set_terminate(gPreviousTerminate);
    }
    if (gOrderly != nullptr) {
        void (*orderly)() = gOrderly;
        // Cleared before the call, so a later restore, such as the one from atExit after an
        // explicit one, does not run the callback again.
        gOrderly = nullptr;
        orderly();
    }
    gActive = 0;
    if (gHaveOriginal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gOriginal);
    }
}

int wakeFd() {
    return gPipe[0];
}

Events takeEvents() {
    char buf[64];
    // Emptied before the flags are read: a signal landing between the two is still reported now,
    // and its leftover byte only causes one more wake-up.
    while (gPipe[0] >= 0 && ::read(gPipe[0], buf, sizeof buf) > 0) {
    }
    Events e;
    e.resized = gResized != 0;
    e.resumed = gResumed != 0;
    gResized = 0;
    gResumed = 0;
    return e;
}

}  // namespace zorvin::terminal_guard
