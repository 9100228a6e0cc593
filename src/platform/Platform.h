#pragma once
// What the program asks of the outside world. The core never touches a terminal, a clock or a
// speaker itself; a backend (headless, terminal) gives it these services.

#include <cstdint>
#include <string>

namespace zorvin {

class ScreenView;

class Platform {
  public:
    virtual ~Platform() = default;

    // The screen whose cells, cursor and mode the backend shows. Called once, before the
    // program draws.
    virtual void attach(const ScreenView& screen) = 0;

    // A text mode has been set (40 or 80 columns, 25 rows).
    virtual void setMode(int columns) = 0;

    // Key codes 0..255; an extended key gives 0 and then its scan code. Every wait shows the
    // screen first, so what the core drew is visible whenever the program pauses (a display
    // waits through WaitPolicy). A display that ends the run itself (its window closed) does it
    // at a wait, with ProgramExit.
    virtual int readKey() = 0;
    virtual bool keyWaiting() = 0;
    virtual void delay(int ms) = 0;
    // Sounds hz for ms milliseconds and returns when the tone has ended.
    virtual void playTone(int hz, int ms) = 0;
    virtual void bell() = 0;
    // Milliseconds from a steady clock: seeds the random generator and times each exercise.
    virtual std::uint32_t clockMs() = 0;
    // One step of a box animation has been drawn; a real display shows and paces it.
    virtual void frameDrawn() = 0;

    // The display keeps F10 for itself (a terminal that opens its own menu on it), so the key
    // hints name Tab, which stands in for it.
    virtual bool keepsF10() const { return false; }
    // The one way a run ends for its display, called by whoever ran the core once it has
    // returned or thrown, with the run's exit code: a display with an event log writes
    // "T exit CODE" (the first call only). Gives why that could not be kept, or "".
    virtual std::string finish(int exitCode) {
        static_cast<void>(exitCode);
        return {};
    }
};

}  // namespace zorvin
