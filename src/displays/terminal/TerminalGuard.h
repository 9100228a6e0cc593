#pragma once
// Puts the terminal back the way the program found it on every way out: the orderly one
// (restore()), exit() without unwinding (atexit), an uncaught exception (terminate handler),
// and SIGINT, SIGTERM, SIGHUP and SIGQUIT, and every other signal whose default action ends the
// process (SIGUSR1, SIGALRM, SIGPIPE, the real-time signals, ...) while it has that default.
// Ctrl-Z (SIGTSTP) restores the terminal before the
// process stops; SIGCONT and SIGWINCH are turned into wake-ups on a pipe that the input wait
// watches, so the screen can be brought back or laid out again outside the signal handler.
//
// The state lives in static storage because signal handlers can reach nothing else; only one
// guard is armed at a time.

#include <string>

namespace zorvin::terminal_guard {

// Remembers the terminal mode now in force on standard input (call before curses changes it).
void saveOriginalMode();
// Arms the handlers. restoreBytes is written to standard output by the emergency restore (leave
// the alternate screen, show the cursor, plain attributes, and so on); orderly is run by the
// atexit and orderly paths instead, where it is safe to call the curses library.
void arm(const std::string& restoreBytes, void (*orderly)());
// The orderly restore, then the handlers are put back as they were. Safe to call twice.
void restore();
// After a stop and resume the terminal is the shell's again until the caller takes it back;
// this marks it as the program's once more.
void rearm();

// Read end of the wake-up pipe (never blocks on reading).
int wakeFd();
// Empties the pipe and reports what happened since the last call.
struct Events {
    bool resized = false;
    bool resumed = false;
};
Events takeEvents();

}  // namespace zorvin::terminal_guard
