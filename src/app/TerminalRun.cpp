// The terminal display for a run, with what its terminal emulator is found to need.

#ifdef ZORVIN_HAVE_TERMINAL

#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DisplayRun.h"
#include "app/Displays.h"
#include "displays/terminal/TerminalPlatform.h"
#include "displays/terminal/TerminalQuirks.h"

namespace zorvin {

namespace {

// A desktop the window could open on: the terminal's messages offer it then.
bool desktopAtHand() {
    // A variable set to an empty string counts as not set.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

TerminalOptions terminalOptions(const CommandLine& cl) {
    TerminalOptions options;
    // Without a value on the command line, the default in TerminalOptions stands.
    if (cl.animMs) {
        options.animMs = *cl.animMs;
    }
    options.mute = cl.mute;
    const TerminalQuirks quirks = detectTerminalQuirks(std::getenv);
    // A choice on the command line overrides what was detected; the two options below follow
    // detection alone.
    options.bidi = cl.bidi.value_or(quirks.bidi);
    options.askToGrow = quirks.growsWhenAsked;
    options.keepsF10 = quirks.takesF10;
    // The window is offered only when it has a maker in the display table and a desktop variable
    // is set.
    options.offerWindow = displayEntry(Display::Window).make != nullptr && desktopAtHand();
    return options;
}

class TerminalRun final : public DisplayRun {
  public:
    explicit TerminalRun(const CommandLine& cl) : options_(terminalOptions(cl)) {}

    Platform& open() override {
        // The run keeps ownership; the caller's reference holds until end() or another open().
        platform_ = makeTerminalPlatform(options_);
        return *platform_;
    }
    std::string end(int) override {
        // Destroys the display now rather than with the run, and does nothing if open() never
        // succeeded.
        platform_.reset();
        return {};
    }
    bool holdsNotes() const override { return true; }

  private:
    TerminalOptions options_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace

std::unique_ptr<DisplayRun> makeTerminalRun(const CommandLine& cl) {
    return std::make_unique<TerminalRun>(cl);
}

}  // namespace zorvin

#endif
