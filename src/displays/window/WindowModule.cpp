// The module's one entry point, found by name when the window display is chosen.

#include <memory>

#include "displays/headless/ScriptFiles.h"
#include "displays/window/WindowDisplay.h"
#include "displays/window/WindowPlatform.h"
#include "platform/Errors.h"

namespace zorvin {
namespace {

// The window together with the files of its script, which it outlives by nothing: the files
// are closed after the display has written its last event.
class WindowWithFiles final : public WindowPlatform {
  public:
    // Takes the files only once the window is open; until then they stay the caller's.
    WindowWithFiles(const WindowOptions& options, std::unique_ptr<ScriptFiles>& files)
        : WindowPlatform(options, files->keys, files->screen, files->events),
          files_(std::move(files)) {}

  private:
    std::unique_ptr<ScriptFiles> files_;
};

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
        return new WindowWithFiles(options, files);
    } catch (const FatalError&) {
        files->logExit(exitcode::kFatal);
        throw;
    }
}
