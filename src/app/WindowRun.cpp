// The window display for a run: the module loaded and the window opened only once the run's
// checks have passed.

#ifdef ZORVIN_HAVE_WINDOW

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DisplayRun.h"
#include "app/WindowLoader.h"

namespace zorvin {

namespace {

WindowOptions windowOptions(const CommandLine& cl) {
    WindowOptions options;
    if (cl.animMs) {
        options.animMs = *cl.animMs;
    }
    options.mute = cl.mute;
    options.scale = cl.scale;
    options.scripted = cl.scripted;
    // Filled by position, so the order keys, screen, events matters.
    options.script = {cl.keysPath, cl.screenPath, cl.eventsPath};
    options.pngPattern = cl.pngPattern;
    return options;
}

class WindowRun final : public DisplayRun {
  public:
    // Only turns the command line into options; a missing module first shows in open(), as a
    // FatalError.
    explicit WindowRun(const CommandLine& cl) : options_(windowOptions(cl)) {}

    Platform& open() override {
        // When this throws, display_ stays empty and end() then returns an empty text.
        display_ = openWindowDisplay(options_);
        return *display_;
    }
    std::string end(int code) override {
        std::string lost;
        if (display_) {
            // finish() must come before the reset, since it is called on the display itself; a
            // second end() finds none and returns an empty text.
            lost = display_->finish(code);
            display_.reset();
        }
        return lost;
    }

  private:
    WindowOptions options_;
    std::unique_ptr<WindowDisplay> display_;
};

}  // namespace

std::unique_ptr<DisplayRun> makeWindowRun(const CommandLine& cl) {
    return std::make_unique<WindowRun>(cl);
}

}  // namespace zorvin

#endif
