#pragma once
// The terminal's side of every wait (the policy itself is WaitPolicy's): a wait for a key watches
// the tty and the wake-up pipe together, turns the bytes read into keys and tells a lone Esc by
// time; a pause watches the wake-up pipe only, leaving typed keys in the terminal's buffer. A
// resize or a resume that comes meanwhile has the screen laid out again. Esc typed at the
// notice of a terminal too small ends the run (code 0).

#include <cstdint>

#include "displays/terminal/KeyDecoder.h"
#include "platform/WaitPolicy.h"

namespace zorvin {

class TerminalOutput;
class ToneGenerator;

class TerminalWait : private WaitingDisplay {
  public:
    // animMs: the pause after each step of an animation (none when it is 0 or less).
    TerminalWait(TerminalOutput& output, ToneGenerator& tone, int animMs);

    int readKey() { return waits_.readKey(); }
    bool keyWaiting() { return waits_.keyWaiting(); }
    void delay(int ms) { waits_.pause(ms); }
    void playTone(int hz, int ms);
    void frameDrawn() { waits_.frameDrawn(); }

  private:
    void present() override;
    bool keyReady() override;
    int takeKey() override { return keys_.nextKey(); }
    void waitForKey(int timeoutMs) override { pump(timeoutMs); }
    void sleep(int ms) override;
    double nowMs() override;
    int msToWake() override;
    void keyWaitBegins() override;
    std::optional<int> endedWith() override { return endedWith_; }

    void handleEvents();
    // At the notice of a terminal too small: drops what was typed, and ends the run on Esc.
    void dropKeysAtNotice();
    // Waits up to timeoutMs (-1: for ever) for input or a wake-up, and takes in what came.
    void pump(int timeoutMs);

    TerminalOutput& output_;
    ToneGenerator& tone_;
    KeyDecoder keys_;
    std::optional<int> endedWith_;
    WaitPolicy waits_;
};

}  // namespace zorvin
