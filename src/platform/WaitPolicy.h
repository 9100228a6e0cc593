#pragma once
// How every display waits, written once. A wait presents the screen first, then waits for a
// key, its deadline or a wake-up of the display's own (the blink's next change, a lone Esc
// whose time comes), presenting again after each wake-up. A key test that finds nothing waits
// a little; one that follows another empty key test is a loop that does nothing but wait, and
// waits longer (or until a key). A display supplies only how to present, how to wait for input
// with a timeout, and its clock (WaitingDisplay); its Platform calls the policy for readKey,
// keyWaiting, delay, playTone and frameDrawn.

#include <cstdint>
#include <functional>
#include <optional>

namespace zorvin {

// What a display does for the wait policy.
class WaitingDisplay {
  public:
    virtual ~WaitingDisplay() = default;

    // Shows the screen as it stands.
    virtual void present() = 0;
    // Takes in what has come without waiting; true when a code can be read.
    virtual bool keyReady() = 0;
    // The next code; called only after keyReady() said there is one.
    virtual int takeKey() = 0;
    // Waits up to timeoutMs (-1: until something comes) for a key or a wake-up, and takes in
    // what came.
    virtual void waitForKey(int timeoutMs) = 0;
    // Waits up to ms (never -1) during a pause; keys typed meanwhile wait to be read.
    virtual void sleep(int ms) = 0;
    // The clock that deadlines are kept on, in milliseconds (fractions kept, so that a pause
    // never ends early on a clock finer than a millisecond).
    virtual double nowMs() = 0;
    // How long until the display wants to present again though nothing came; -1: never.
    virtual int msToWake() { return -1; }
    // A wait for a key is about to take time (a tone device may be let go).
    virtual void keyWaitBegins() {}
    // The exit code when the display has ended the run (its window was closed, Esc at a
    // notice); the policy ends the core's run with it at the next wait.
    virtual std::optional<int> endedWith() { return std::nullopt; }
};

struct WaitTimes {
    static constexpr int kUntilKey = -1;
    // How long a key test that finds nothing waits, and one right after another empty one.
    int firstKeyTestMs = 0;
    int loopKeyTestMs = kUntilKey;
    // A delay, tone or animation step between two empty key tests makes the second one a
    // first look again (for a person's display; a key script counts keyboard calls only).
    bool pausesEndKeyLoop = true;
    // The pause after each step of a box animation; 0 or less: none, and nothing is shown
    // (nobody could see the steps between).
    int frameMs = 0;
};

class WaitPolicy {
  public:
    WaitPolicy(WaitingDisplay& display, WaitTimes times) : display_(display), times_(times) {}

    int readKey();
    bool keyWaiting();
    // A delay or a tone: the deadline is taken, the screen shown, begin called (to start the
    // tone, or log), and the display sleeps until the deadline.
    void pause(int ms, const std::function<void()>& begin = {});
    void frameDrawn();

    // Ends the core's run (ProgramExit) when the display has asked for it.
    static void endIfAsked(WaitingDisplay& display);

  private:
    // Presents after every wake-up until a key is ready (forKey) or the deadline has come.
    void waitFor(std::optional<double> deadlineMs, bool forKey);
    bool ready();

    WaitingDisplay& display_;
    WaitTimes times_;
    // The keyboard call before this one was a key test that found nothing.
    bool lastTestFoundNone_ = false;
};

}  // namespace zorvin
