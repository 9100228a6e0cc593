/*
 * Joins the tone generator, the terminal output and the waiting code into one Platform, handing
 * nearly every call to the member that does the work. wait_ is built on the same output_ and tone_
 * that the platform owns.
 */
#include "platform/terminal/TerminalPlatform.h"

#include "platform/SteadyClock.h"
#include "platform/sound/ToneGenerator.h"
#include "platform/terminal/TerminalOutput.h"
#include "platform/terminal/TerminalWait.h"

namespace zorvin {

namespace {

class TerminalPlatform : public Platform {
  public:
    explicit TerminalPlatform(const TerminalOptions& options)
        : tone_(options.mute), output_(options), wait_(output_, tone_), animMs_(options.animMs) {}
    // Runs before any member is destroyed, so the audio is shut down while output_ still exists.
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
    void frameDrawn() override { wait_.frameDrawn(animMs_); }

  private:
    // The tone is made before the terminal is taken and outlives its restore.
    ToneGenerator tone_;
    TerminalOutput output_;
    // Must stay declared after output_ and tone_, which its constructor takes.
    TerminalWait wait_;
    int animMs_;
};

std::uint32_t TerminalPlatform::clockMs() {
    // Keeps the low 32 bits, which wrap after about 49.7 days.
    return static_cast<std::uint32_t>(steadyMs());
}

}  // namespace

std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions& options) {
    return std::make_unique<TerminalPlatform>(options);
}

}  // namespace zorvin
