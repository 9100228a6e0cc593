#pragma once
// One display made for one run of the drill, as the run path (runDisplay) drives it: made from
// its table entry, prepared before the run's checks, opened after them, ended with the run's
// exit code.

#include <memory>
#include <string>

namespace zorvin {

class Platform;
struct CommandLine;

class DisplayRun {
  public:
    DisplayRun() = default;
    virtual ~DisplayRun() = default;
    DisplayRun(const DisplayRun&) = delete;
    DisplayRun& operator=(const DisplayRun&) = delete;

    // Before the run's own checks: "" or why the display cannot start (a script file that
    // cannot be opened; the run's exit is then in its event log already).
    virtual std::string prepare() { return {}; }
    // The display the drill runs on, made after the checks, so that a run that cannot start
    // opens no window and takes no terminal. Throws FatalError when it cannot be made.
    virtual Platform& open() = 0;
    // Ends the run with its exit code: the event log's last line, the window closed, the
    // terminal given back. "" or what could not be written.
    virtual std::string end(int code) = 0;
    // Notes for the user wait until the run has ended: the display owns the terminal, where
    // they would spoil the screen or vanish under it.
    virtual bool holdsNotes() const { return false; }
};

// Each display's way to be made (Displays.cpp puts them in the table where they are built).
std::unique_ptr<DisplayRun> makeHeadlessRun(const CommandLine& cl);
std::unique_ptr<DisplayRun> makeTerminalRun(const CommandLine& cl);
std::unique_ptr<DisplayRun> makeWindowRun(const CommandLine& cl);

}  // namespace zorvin
