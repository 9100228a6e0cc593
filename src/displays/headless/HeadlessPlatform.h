#pragma once
// The in-memory display for tests and automation: keys from a script read one token at a time
// and only when needed, a virtual clock that never sleeps, screen dumps on "snap", and a log
// of every platform event.

#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "displays/headless/KeyTokens.h"
#include "platform/Platform.h"
#include "platform/WaitPolicy.h"

namespace zorvin {

class HeadlessPlatform : public Platform, private WaitingDisplay {
  public:
    // keys: the key script; screenOut: where "snap" writes; events: the event log, or null.
    // The names are the files as the user gave them, for the message when one cannot be read or
    // written (FatalError "NAME: cannot write: REASON").
    HeadlessPlatform(std::istream& keys, std::ostream& screenOut, std::ostream* events,
                     std::string keysName = "standard input",
                     std::string screenName = "standard output",
                     std::string eventsName = "the events file");

    void attach(const ScreenView& screen) override { screen_ = &screen; }
    void setMode(int columns) override;
    // Both throw ScriptEnded when a key is needed and the script has none left, and
    // BadKeyToken for a token that names no key.
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override { return static_cast<std::uint32_t>(elapsed_); }
    void frameDrawn() override { waits_.frameDrawn(); }

    // Writes "T exit CODE" to the event log; only the first call writes. The message when that
    // write failed, else "".
    std::string finish(int exitCode) override;
    // Called after every "snap" has written its dump (a display that draws the screen itself
    // writes its picture then).
    void setSnapHook(std::function<void()> hook) { snapHook_ = std::move(hook); }

  private:
    // The script's side of the waits: nothing to present, a key wait types the next group,
    // and a sleep only moves the virtual clock on.
    void present() override {}
    bool keyReady() override { return !waiting_.empty(); }
    int takeKey() override;
    void waitForKey(int timeoutMs) override;
    void sleep(int ms) override { elapsed_ += static_cast<std::uint64_t>(ms); }
    double nowMs() override { return static_cast<double>(elapsed_); }

    // Reads tokens up to the next group, writing a dump for every "snap" on the way, and
    // makes the group's codes wait. False when the script has no group left.
    bool typeNextGroup();
    void typeOrEnd();
    void logEvent(const std::string& what);

    std::istream& keys_;
    std::ostream& screenOut_;
    std::ostream* events_;
    std::string keysName_;
    std::string screenName_;
    std::string eventsName_;
    bool scriptStarted_ = false;
    const ScreenView* screen_ = nullptr;
    // The virtual time since the start; the clock and the event log give it in 32 bits.
    std::uint64_t elapsed_ = 0;
    std::function<void()> snapHook_;
    std::deque<int> waiting_;
    // A key test types the next group only at the second empty look in a row, whatever
    // pauses came between: the script counts keyboard calls.
    WaitPolicy waits_{*this,
                      {.firstKeyTestMs = 0,
                       .loopKeyTestMs = WaitTimes::kUntilKey,
                       .pausesEndKeyLoop = false,
                       .frameMs = 0}};
    bool scriptDone_ = false;
    bool finished_ = false;
};

}  // namespace zorvin
