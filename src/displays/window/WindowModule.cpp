// The module's one entry point, found by name when the window display is chosen.

#include <memory>
#include <utility>

#include "displays/headless/ScriptFiles.h"
#include "displays/window/ScriptedWindow.h"
#include "displays/window/WindowDisplay.h"
#include "displays/window/WindowPlatform.h"
#include "platform/Errors.h"

namespace zorvin {
namespace {

// A window display together with the files of its script, which it outlives by nothing: the
// files are closed after the display has written its last event.
template <class Display>
class WithFiles final : public Display {
  public:
    // Takes the files only once the window is open; until then they stay the caller's.
    template <class... Args>
    explicit WithFiles(std::unique_ptr<ScriptFiles>& files, Args&&... args)
        : Display(std::forward<Args>(args)...), files_(std::move(files)) {}

  private:
    std::unique_ptr<ScriptFiles> files_;
};

WindowDisplay* openDisplay(const WindowOptions& options, std::unique_ptr<ScriptFiles>& files) {
    ScriptFiles& f = *files;
    if (f.keys != nullptr) {
        return new WithFiles<ScriptedWindow>(files, options, *f.keys, *f.screen, f.events,
                                             f.keysName, f.screenName, f.eventsName);
    }
    return new WithFiles<WindowPlatform>(files, options, f.events);
}

}  // namespace
}  // namespace zorvin

extern "C" __attribute__((visibility("default"))) zorvin::WindowDisplay*
zorvin_create_window_display(const zorvin::WindowOptions& options) {
    using namespace zorvin;
    auto files = std::make_unique<ScriptFiles>();
    if (const Outcome opened = files->open(options.script, options.scripted); !opened) {
        throw FatalError(opened.failure());
    }
    try {
        return openDisplay(options, files);
    } catch (const FatalError&) {
        files->logExit(exitcode::kFatal);
        throw;
    }
}
