#pragma once
// The drill in a window of its own through SDL2: the cells drawn by the shared renderer,
// scaled in whole steps and centred, keys from SDL's key and text events, tones through the
// shared tone generator. Every wait sleeps in SDL's event loop until a key, its deadline or
// the next change of the blink. Closing the window, SIGINT and SIGTERM end the run in order
// (ProgramExit with code 0).

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "displays/headless/HeadlessPlatform.h"
#include "displays/render/CellRenderer.h"
#include "displays/render/ScreenCells.h"
#include "displays/sound/ToneGenerator.h"
#include "displays/window/WindowDisplay.h"
#include "displays/window/XQuickPut.h"
#include "platform/ScreenView.h"
#include "platform/TypedKeys.h"

namespace zorvin {

class WindowPlatform : public WindowDisplay {
  public:
    // keys: the key script of a scripted run, or null for the pupil's keyboard; screenOut:
    // where "snap" writes; events: the event log, or null. Throws FatalError when SDL cannot
    // open a window.
    WindowPlatform(const WindowOptions& options, std::istream* keys, std::ostream* screenOut,
                   std::ostream* events);
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    void attach(const ScreenView& screen) override;
    void setMode(int columns) override;
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override;
    void frameDrawn() override;
    void finish(int exitCode) override;

    // Brings the window up to the screen, blinking cells in their phase at blinkMs (by
    // default the run's own clock).
    void present(std::optional<std::uint64_t> blinkMs = std::nullopt);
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
    // Sleeps in the event loop until deadlineMs on the run's clock (none: no deadline) or,
    // when untilKey, until a key is typed.
    void waitUntil(std::optional<std::uint64_t> deadlineMs, bool untilKey);
    void writePicture();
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
    bool lastWasKeyTest_ = false;
    // The last key was a size key, whose text (if any) follows it.
    bool sizeKeyText_ = false;
    bool finished_ = false;
    int pictures_ = 0;
    std::optional<HeadlessPlatform> script_;
    ToneGenerator tone_;
};

}  // namespace zorvin
