// The window display (built as the module zorvin-window.so, loaded only when chosen).
// Does:
//  - draw the cells through the shared cell renderer into one 640x400 picture, scaled in
//    whole steps and centred, Ctrl+Plus and Ctrl+Minus stepping the size; only the rectangle
//    of the cells the renderer's damage tracker found changed goes up to the texture, and a
//    change of the blink alone goes to an X window through XQuickPut;
//  - wait by the one wait policy (WaitPolicy): present before every wait and sleep in SDL's
//    event loop until a key, the wait's deadline or the next change of the blink; an empty
//    key test after another one sleeps until a key;
//  - keys from SDL's key and text events (WindowKeys), "?" and Tab standing in for F1 and F10
//  (TypedKeys);
//    a click or tap types the keys of what stands there (keysForTap);
//  - tones through the shared tone generator, box animations paced by --anim-ms;
//  - end the run in order (code 0, through the wait policy) when the window is closed or on
//    SIGINT/SIGTERM;
//  - with --keys, be wrapped by ScriptedWindow: keys, clock, dumps and events are then the
//    headless display's, and every "snap" may also write the window's picture (--png).
// Does not:
//  - build a screen-reader view, or draw anything but the text screen;
//  - stretch the picture by a fraction of a step.

#include "displays/window/WindowPlatform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

#include "displays/render/Blink.h"
#include "displays/render/ScreenCells.h"
#include "displays/window/DisplayProbe.h"
#include "displays/window/PngFile.h"
#include "displays/window/WindowIcon.h"
#include "displays/window/WindowKeys.h"
#include "displays/window/XConnectionLoss.h"
#include "displays/window/XQuickPut.h"
#include "platform/Errors.h"
#include "platform/SafeText.h"
#include "platform/ScreenMeaning.h"
#include "platform/SteadyClock.h"
#include "platform/WriteCheck.h"

namespace zorvin {

namespace {

constexpr int kIconSize = 64;
// The PC's beep, short enough that a key read right after it cuts nothing.
constexpr int kBellHz = 800;
constexpr int kBellMs = 80;

std::string sdlError(const std::string& what) {
    return "cannot open the window: " + what + ": " + SDL_GetError();
}

// The largest whole step of 640x400 that leaves the desktop's own bars and a margin free.
int fittingScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    const int across = (usable.w * 9 / 10) / render::kPictureWidth;
    const int down = (usable.h * 9 / 10) / render::kPictureHeight;
    return std::max(std::min(across, down), 1);
}

// How long a display that takes the connection is given to answer.
constexpr int kDisplayAnswerMs = 5000;

constexpr const char* kNoDesktop =
    "cannot open the window: there is no display (DISPLAY or WAYLAND_DISPLAY is not set); use "
    "--display=terminal";

std::string envValue(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr ? value : "";
}

// Tests and tools choose SDL's invisible drivers on purpose.
bool videoDriverChosen() {
    return !envValue("SDL_VIDEODRIVER").empty();
}

// What SDL would find, found out first: without a display SDL's Wayland attempt has the
// Wayland library write a line of its own, a display nobody serves is reported as none, and
// one that takes the connection and never answers would be waited for for ever.
void checkDesktop() {
    const std::string x = envValue("DISPLAY");
    const std::string wayland = envValue("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty()) {
        throw FatalError(kNoDesktop);
    }
    if (!wayland.empty()) {
        return;
    }
    if (const std::string why = probeXDisplay(x, kDisplayAnswerMs); !why.empty()) {
        throw FatalError("cannot open the window: " + printableText(why) +
                         "; use --display=terminal");
    }
    // Kept to X11: should it fail after all, SDL's next try would be Wayland's.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
}

// The window open now, for the handler of a lost X connection.
WindowPlatform* gOpenWindow = nullptr;

// Xlib cannot go on once its server has gone, and nothing may unwind through it: the run ends
// here, its exit in the event log and one line of ours on standard error.
void lostDisplay() {
    if (gOpenWindow != nullptr) {
        gOpenWindow->finishLost();
    }
    std::cout.flush();
    const std::string line =
        "zorvin: the window's display " + printableText(envValue("DISPLAY")) + " has gone away\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(exitcode::kFatal);
}

}  // namespace

WindowPlatform::WindowPlatform(const WindowOptions& options, std::ostream* events)
    : options_(options),
      events_(events),
      tone_(options.mute, SoundLibrary::Sdl),
      waits_(*this, {.firstKeyTestMs = 0,
                     .loopKeyTestMs = WaitTimes::kUntilKey,
                     .pausesEndKeyLoop = true,
                     .frameMs = options.animMs}) {
    // The software renderer on the window's own framebuffer (not on a texture of an OpenGL
    // context) draws the few changed cells and scales them fast enough, and keeps the OpenGL
    // driver out of the process: its memory (about 90 MB) and a waiting loop that wakes every
    // millisecond. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still
    // choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // A window among the others, not a game: the desktop's compositor goes on as usual.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!videoDriverChosen()) {
        checkDesktop();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw FatalError(sdlError("no video"));
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !videoDriverChosen() && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // With no desktop to show it on, SDL falls back to a window nobody can see, and the
        // run would wait for keys nobody can type.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw FatalError(kNoDesktop);
    }
    const int scale = options_.scale > 0 ? options_.scale : fittingScale();
    window_ = SDL_CreateWindow("Zorvin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               render::kPictureWidth * scale, render::kPictureHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        const std::string why = sdlError("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw FatalError(why);
    }
    SDL_SetWindowMinimumSize(window_, render::kPictureWidth, render::kPictureHeight);
    std::vector<std::uint8_t> icon = iconRgba(kIconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     render::kPictureWidth, render::kPictureHeight);
    }
    if (texture_ == nullptr) {
        const std::string why = sdlError("no renderer");
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw FatalError(why);
    }
    SDL_RenderSetLogicalSize(renderer_, render::kPictureWidth, render::kPictureHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    // The drill has no use for the mouse: moving it over the window wakes nothing.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    startMs_ = steadyMs();
    gOpenWindow = this;
    handleXConnectionLoss(window_, lostDisplay);
    quickPut_ = std::make_unique<XQuickPut>(window_, renderer_);
}

WindowPlatform::~WindowPlatform() {
    gOpenWindow = nullptr;
    quickPut_.reset();
    tone_.idle();
    SDL_StopTextInput();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint64_t WindowPlatform::runMs() {
    return clock_ ? clock_() : steadyMs() - startMs_;
}

void WindowPlatform::follow(std::function<std::uint64_t()> clock, Platform& owner) {
    clock_ = std::move(clock);
    owner_ = &owner;
}

void WindowPlatform::finishLost() {
    owner_->finish(exitcode::kFatal);
}

void WindowPlatform::logEvent(const std::string& what) {
    if (events_ != nullptr) {
        // Checked line by line as the headless log is: a lost event ends the run with the
        // reason.
        *events_ << runMs() << ' ' << what << '\n';
        flushOrFail(*events_, eventsNameOf(options_.script));
    }
}

void WindowPlatform::attach(const ScreenView& screen) {
    screen_ = &screen;
}

void WindowPlatform::setMode(int columns) {
    logEvent("mode " + std::to_string(columns));
}

int WindowPlatform::scale() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, std::min(w / render::kPictureWidth, h / render::kPictureHeight));
}

void WindowPlatform::present(std::optional<std::uint64_t> blinkMs) {
    if (screen_ == nullptr) {
        return;
    }
    const render::CellView view = render::viewOf(*screen_, copy_);
    blinking_ = render::anyBlinking(view);
    const bool shown = render::blinkShownAt(blinkMs ? *blinkMs : runMs());
    const render::PixelRect changed = cells_.render(view, shown);
    if (changed.empty() && !stale_) {
        return;
    }
    // Only the blink moved since the last present: the same cells, the window as it was.
    const bool blinkOnly = !stale_ && cells_.damage().blinkOnly();
    if (!changed.empty()) {
        const SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
        const std::uint8_t* first =
            cells_.rgba().data() +
            (static_cast<std::size_t>(changed.y) * render::kPictureWidth + changed.x) * 4;
        SDL_UpdateTexture(texture_, &rect, first, render::kPictureWidth * 4);
    }
    draw();
    if (blinkOnly && quickPut_ && quickPut_->available()) {
        SDL_RenderFlush(renderer_);
        quickPut_->put(windowRectOf(changed));
    } else {
        SDL_RenderPresent(renderer_);
    }
    stale_ = false;
}

SDL_Rect WindowPlatform::windowRectOf(const render::PixelRect& picture) const {
    // Where the renderer puts the picture: its viewport in picture pixels, at its scale; a
    // pixel of margin each way keeps a rounding of the centring from leaving an edge behind.
    SDL_Rect viewport{};
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int sx = std::max(1, static_cast<int>(scaleX));
    const int sy = std::max(1, static_cast<int>(scaleY));
    return {(viewport.x + picture.x - 1) * sx, (viewport.y + picture.y - 1) * sy,
            (picture.w + 2) * sx, (picture.h + 2) * sy};
}

void WindowPlatform::draw() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

WindowPlatform::Snapshot WindowPlatform::snapshot() {
    // Read from a fresh drawing: after a present the back buffer may hold anything.
    draw();
    Snapshot shot;
    const int s = scale();
    shot.width = render::kPictureWidth * s;
    shot.height = render::kPictureHeight * s;
    shot.rgba.resize(static_cast<std::size_t>(shot.width) * shot.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(),
                             shot.width * 4) != 0) {
        shot = {};
    }
    SDL_RenderPresent(renderer_);
    return shot;
}

void WindowPlatform::writePicture() {
    if (options_.pngPattern.empty()) {
        return;
    }
    present(std::nullopt);
    const Snapshot shot = snapshot();
    const std::string path = numberedPath(options_.pngPattern, ++pictures_);
    const std::string why = shot.rgba.empty()
                                ? std::string("the window cannot be read back: ") + SDL_GetError()
                                : writePng(path, shot.rgba, shot.width, shot.height);
    if (!why.empty()) {
        throw FatalError(path + ": cannot write the picture: " + why);
    }
}

void WindowPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // The window closed, or SIGINT or SIGTERM (SDL turns them into this event): the
            // wait policy ends the run.
            closed_ = true;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            const int step = sizeStep(key.sym, key.mod);
            sizeKeyText_ = step != 0;
            if (step != 0) {
                if (event.key.repeat == 0) {
                    stepScale(step);
                }
            } else if (isFullScreenToggle(key.sym, key.mod)) {
                if (event.key.repeat == 0) {
                    const bool full =
                        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
            } else {
                typed_.type(codesForKey(key.sym, key.mod));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen's taps come as the left button too.
            if (event.button.button == SDL_BUTTON_LEFT) {
                tap(event.button.x, event.button.y);
            }
            break;
        case SDL_TEXTINPUT:
            // X also types "-" or "=" for Ctrl+Minus and Ctrl+Plus: that text is the size
            // key's, not a key for the drill.
            if (std::exchange(sizeKeyText_, false)) {
                break;
            }
            typed_.type(codesForText(event.text.text));
            break;
        case SDL_WINDOWEVENT:
            stale_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            cells_.invalidate();
            stale_ = true;
            break;
        default:
            break;
    }
}

void WindowPlatform::tap(int x, int y) {
    if (screen_ == nullptr || x < 0 || y < 0) {
        return;
    }
    // The renderer gives the point in the picture's own 640x400 pixels.
    const int columns = screen_->width();
    const int col = x * columns / render::kPictureWidth;
    const int row = y * ScreenView::kRows / render::kPictureHeight;
    typed_.type(keysForTap(screen_->meaning(), col, row));
}

void WindowPlatform::stepScale(int by) {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return;
    }
    const int next = std::clamp(scale() + by, 1, fittingScale());
    SDL_SetWindowSize(window_, render::kPictureWidth * next, render::kPictureHeight * next);
    stale_ = true;
}

void WindowPlatform::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
}

bool WindowPlatform::keyReady() {
    pumpEvents();
    return !typed_.empty();
}

int WindowPlatform::takeKey() {
    const int code = typed_.next();
    logEvent("key " + std::to_string(code));
    return code;
}

void WindowPlatform::waitForKey(int timeoutMs) {
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got != 0) {
        handle(event);
    }
    pumpEvents();
}

int WindowPlatform::msToWake() {
    return blinking_ ? render::msToBlinkChange(runMs()) : -1;
}

std::optional<int> WindowPlatform::endedWith() {
    return closed_ ? std::optional(exitcode::kOk) : std::nullopt;
}

void WindowPlatform::present() {
    pumpEvents();
    present(std::nullopt);
}

void WindowPlatform::show() {
    pumpEvents();
    typed_.clear();
    WaitPolicy::endIfAsked(*this);
    present(std::nullopt);
}

void WindowPlatform::delay(int ms) {
    waits_.pause(ms, [&] { logEvent("delay " + std::to_string(ms)); });
}

void WindowPlatform::playTone(int hz, int ms) {
    waits_.pause(ms, [&] {
        logEvent("tone " + std::to_string(hz) + " " + std::to_string(ms));
        tone_.start(hz, ms);
    });
}

void WindowPlatform::bell() {
    logEvent("bell");
    tone_.start(kBellHz, kBellMs);
}

std::uint32_t WindowPlatform::clockMs() {
    return static_cast<std::uint32_t>(steadyMs());
}

std::string WindowPlatform::finish(int exitCode) {
    if (!finished_ && events_ != nullptr) {
        finished_ = true;
        // Nothing may unwind from here (the run has ended, or Xlib's handler ends it): a lost
        // last line is handed back to be told.
        *events_ << runMs() << " exit " << exitCode << '\n';
        return flushChecked(*events_, eventsNameOf(options_.script)).message();
    }
    return {};
}

}  // namespace zorvin
