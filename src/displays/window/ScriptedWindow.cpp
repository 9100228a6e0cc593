/*
 * Joins a window and a key script into one display: at each wait the window shows the screen
 * first, then the script supplies the key, pause or tone.
 */
#include "displays/window/ScriptedWindow.h"

#include <utility>

namespace zorvin {

namespace {

// The window of a scripted run sounds nothing and logs nothing: the script's display does.
WindowOptions silent(WindowOptions options) {
    options.mute = true;
    return options;
}

}  // namespace

ScriptedWindow::ScriptedWindow(const WindowOptions& options, std::istream& keys,
                               std::ostream& screenOut, std::ostream* events, std::string keysName,
                               std::string screenName, std::string eventsName)
    : script_(keys, screenOut, events, std::move(keysName), std::move(screenName),
              std::move(eventsName)),
      window_(silent(options)) {
    // The window's blink now follows the script's time, and a lost display ends the run through
    // this object's finish, which is the script's.
    window_.follow([this] { return static_cast<std::uint64_t>(script_.clockMs()); }, *this);
    script_.setSnapHook([this] { window_.writePicture(); });
}

void ScriptedWindow::attach(const ScreenView& screen) {
    window_.attach(screen);
    script_.attach(screen);
}

int ScriptedWindow::readKey() {
    // Shown first, so that the picture is up, and a closed window has ended the run, before the
    // script gives its next key.
    window_.show();
    return script_.readKey();
}

bool ScriptedWindow::keyWaiting() {
    window_.show();
    return script_.keyWaiting();
}

void ScriptedWindow::delay(int ms) {
    window_.show();
    script_.delay(ms);
}

void ScriptedWindow::playTone(int hz, int ms) {
    window_.show();
    script_.playTone(hz, ms);
}

}  // namespace zorvin
