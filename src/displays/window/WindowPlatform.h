#pragma once
// The drill in a window of its own through SDL2: the cells drawn by the shared renderer,
// scaled in whole steps and centred, keys from SDL's key and text events, tones through the
// shared tone generator. Every wait sleeps in SDL's event loop until a key, its deadline or
// the next change of the blink (WaitPolicy). Closing the window, SIGINT and SIGTERM end the run
// in order (exit code 0). A scripted run wraps it (ScriptedWindow).

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "displays/render/CellRenderer.h"
#include "displays/render/ScreenCells.h"
#include "displays/sound/ToneGenerator.h"
#include "displays/window/WindowDisplay.h"
#include "displays/window/XQuickPut.h"
#include "platform/ScreenView.h"
#include "platform/TypedKeys.h"
#include "platform/WaitPolicy.h"

namespace zorvin {

class WindowPlatform : public WindowDisplay, private WaitingDisplay {
  public:
    // events: the event log, or null. Throws FatalError when SDL cannot open a window.
    explicit WindowPlatform(const WindowOptions& options, std::ostream* events = nullptr);
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    void attach(const ScreenView& screen) override;
    void setMode(int columns) override;
    int readKey() override { return waits_.readKey(); }
    bool keyWaiting() override { return waits_.keyWaiting(); }
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override;
    void frameDrawn() override { waits_.frameDrawn(); }
    // Writes "T exit CODE" to the event log; only the first call writes.
    std::string finish(int exitCode) override;

    // Brings the window up to the screen, blinking cells in their phase at blinkMs, or on the
    // run's own clock.
    void present(std::optional<std::uint64_t> blinkMs);
    // Takes in the window's events first (a resize, an expose) so that what is presented is
    // the window as it now is.
    void present() override;
    // For a display that wraps the window and reads no keys from it: takes in the window's
    // events (the keys typed are dropped), ends the run when the window was closed, and
    // presents.
    void show();
    // The run's clock is taken from clock (a key script's virtual one) instead of the window's
    // own; and owner is what the lost X connection finishes.
    void follow(std::function<std::uint64_t()> clock, Platform& owner);
    // Writes the picture to the next numbered file of --png, when one is given.
    void writePicture();
    // The X connection is gone: the owner writes the run's end (exit code 1).
    void finishLost();
    // The picture in the window as last presented, read back from the renderer at the
    // window's scale: width, height and R G B A bytes.
    struct Snapshot {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    Snapshot snapshot();
    // The scale the window shows the screen at.
    int scale() const;

  private:
    bool keyReady() override;
    int takeKey() override;
    void waitForKey(int timeoutMs) override;
    void sleep(int ms) override { waitForKey(ms); }
    double nowMs() override { return static_cast<double>(runMs()); }
    int msToWake() override;
    void keyWaitBegins() override { tone_.idle(); }
    std::optional<int> endedWith() override;

    std::uint64_t runMs();
    void draw();
    // The window pixels that show a rectangle of the picture.
    SDL_Rect windowRectOf(const render::PixelRect& picture) const;
    void handle(const SDL_Event& event);
    void pumpEvents();
    // A click or tap at a point of the picture (640x400 pixels): the keys of what stands
    // there are typed.
    void tap(int x, int y);
    // Ctrl+Plus and Ctrl+Minus: the window one whole step larger or smaller, within the
    // screen.
    void stepScale(int by);
    void logEvent(const std::string& what);

    WindowOptions options_;
    std::ostream* events_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    const ScreenView* screen_ = nullptr;
    render::CellRenderer cells_;
    render::ScreenCopy copy_;
    bool blinking_ = false;
    bool stale_ = true;  // the window needs drawing even where no cell changed
    // Changes of the blink alone go to an X11 window this way, without waiting for the server.
    std::unique_ptr<XQuickPut> quickPut_;
    std::uint64_t startMs_ = 0;
    // The keys typed and not read yet, in order.
    TypedKeys typed_;
    // The window was closed (or SIGINT, SIGTERM came).
    bool closed_ = false;
    // The last key was a size key, whose text (if any) follows it.
    bool sizeKeyText_ = false;
    bool finished_ = false;
    int pictures_ = 0;
    std::function<std::uint64_t()> clock_;
    Platform* owner_ = this;
    ToneGenerator tone_;
    // A key test after an empty one sleeps until a key comes.
    WaitPolicy waits_;
};

}  // namespace zorvin
