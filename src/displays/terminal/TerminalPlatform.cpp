// The terminal display.
// Does:
//  - show the 25 rows in 80 or 40 columns through ncursesw, sending only the cells that changed
//    (the shared damage tracker, render::Damage), in sixteen, eight or no colours (CellPainter,
//    from the shared attribute decoder coloursOf), with the Hebrew points of a cell;
//  - keep Hebrew in the program's order on terminals that reorder it (--bidi, TerminalQuirks);
//  - wait by the one wait policy (WaitPolicy): present the screen before every wait; a key test
//    that follows an empty key test waits longer in the kernel, so a polling loop costs no CPU
//    (TerminalWait supplies the waiting on the tty and the wake-up pipe);
//  - decode the terminal's bytes into key codes, a lone Esc told by time (KeyDecoder), "?" and
//    Tab standing in for F1 and F10 (TypedKeys);
//  - tones through the shared tone generator (silent with --mute, still taking their time),
//    the bell at once, box animations paced by --anim-ms;
//  - tell the core when the terminal keeps F10 for its own menu (VTE), so the key hints name
//    Tab;
//  - a notice while the terminal is smaller than the screen (Esc there ends the run), a layout
//    again after a resize, a redraw after Ctrl-Z and resume;
//  - give the terminal back on every way out, signals and fatal errors included.
// Does not:
//  - take the mouse or taps, build a screen-reader view, or read anything but standard input;
//  - run without a terminal: makeTerminalPlatform throws FatalError then.

#include "displays/terminal/TerminalPlatform.h"

#include "displays/sound/ToneGenerator.h"
#include "displays/terminal/TerminalOutput.h"
#include "displays/terminal/TerminalWait.h"
#include "platform/SteadyClock.h"

namespace zorvin {

namespace {

class TerminalPlatform : public Platform {
  public:
    explicit TerminalPlatform(const TerminalOptions& options)
        : tone_(options.mute),
          output_(options),
          wait_(output_, tone_, options.animMs),
          keepsF10_(options.keepsF10) {}
    ~TerminalPlatform() override { tone_.idle(); }
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    void attach(const ScreenView& screen) override { output_.attach(screen); }
    void setMode(int columns) override { output_.setMode(columns); }
    int readKey() override { return wait_.readKey(); }
    bool keyWaiting() override { return wait_.keyWaiting(); }
    void delay(int ms) override { wait_.delay(ms); }
    void playTone(int hz, int ms) override { wait_.playTone(hz, ms); }
    void bell() override { output_.bell(); }
    std::uint32_t clockMs() override;
    void frameDrawn() override { wait_.frameDrawn(); }
    bool keepsF10() const override { return keepsF10_; }

  private:
    // The tone is made before the terminal is taken and outlives its restore.
    ToneGenerator tone_;
    TerminalOutput output_;
    TerminalWait wait_;
    bool keepsF10_;
};

std::uint32_t TerminalPlatform::clockMs() {
    return static_cast<std::uint32_t>(steadyMs());
}

}  // namespace

std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions& options) {
    return std::make_unique<TerminalPlatform>(options);
}

}  // namespace zorvin
