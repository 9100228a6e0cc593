#pragma once
// Every wait of the terminal display: for a key (the tty and the wake-up pipe watched together,
// the bytes read turned into keys, a lone Esc told by time), a key test, a delay, a tone and an
// animation step. A resize or a resume that comes meanwhile has the screen laid out again, and
// what the program drew is presented before each wait. Esc typed at the notice of a terminal too
// small ends the run (ProgramExit with code 0).

#include <cstdint>

#include "displays/terminal/KeyDecoder.h"

namespace zorvin {

class TerminalOutput;
class ToneGenerator;

class TerminalWait {
  public:
    TerminalWait(TerminalOutput& output, ToneGenerator& tone) : output_(output), tone_(tone) {}

    int readKey();
    bool keyWaiting();
    void delay(int ms);
    void playTone(int hz, int ms);
    // One step of an animation, followed by a pause of pauseMs (none when it is 0 or less).
    void frameDrawn(int pauseMs);

  private:
    void handleEvents();
    // At the notice of a terminal too small: drops what was typed, and ends the run on Esc.
    void dropKeysAtNotice();
    // Waits up to timeoutMs (-1: for ever) for input or a wake-up, and takes in what came.
    void pump(int timeoutMs);
    void sleepUntil(std::uint64_t deadlineUs);

    TerminalOutput& output_;
    ToneGenerator& tone_;
    // The call before this one was a key test that found nothing.
    bool lastWasKeyTest_ = false;
    KeyDecoder keys_;
};

}  // namespace zorvin
