#pragma once
// A scripted run in the window: the window wrapped by a key script. Keys, clock, dumps and the
// event log are the headless display's (HeadlessPlatform), exactly as headless; the window only
// shows the screen at every wait, on the script's clock, and writes its picture at every "snap"
// (--png). The pupil's keyboard and taps are not heard, but closing the window still ends the
// run (code 0).

#include <istream>
#include <ostream>
#include <string>

#include "displays/headless/HeadlessPlatform.h"
#include "displays/window/WindowDisplay.h"
#include "displays/window/WindowPlatform.h"

namespace zorvin {

class ScriptedWindow : public WindowDisplay {
  public:
    // keys: the key script; screenOut: where "snap" writes; events: the event log, or null;
    // the names, as for HeadlessPlatform, for the message when one cannot be read or written.
    // Throws FatalError when SDL cannot open a window.
    ScriptedWindow(const WindowOptions& options, std::istream& keys, std::ostream& screenOut,
                   std::ostream* events, std::string keysName = "standard input",
                   std::string screenName = "standard output",
                   std::string eventsName = "the events file");

    void attach(const ScreenView& screen) override;
    void setMode(int columns) override { script_.setMode(columns); }
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override { script_.bell(); }
    std::uint32_t clockMs() override { return script_.clockMs(); }
    void frameDrawn() override { window_.show(); }
    std::string finish(int exitCode) override { return script_.finish(exitCode); }

  private:
    HeadlessPlatform script_;
    WindowPlatform window_;
};

}  // namespace zorvin
