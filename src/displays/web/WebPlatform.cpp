// The web page's display: the compiled core's side of the page (host.js is the other).
// Does:
//  - present before every wait: the screen read as every display that paints cells reads it
//    (viewOf), the cells its damage tracker finds changed drawn by the shared cell renderer
//    and their rectangle put onto the canvas, the blink timer told, and the screen's meaning
//    sent as JSON when it changed (the page's screen-reader view and taps read it);
//  - turn every wait into an await on the page's host through ASYNCIFY, so that the page keeps
//    running; a key test tells the host whether the test before it found nothing;
//  - make "?" and Tab, which the page hands on as themselves, stand in for F1 and F10 (TypedKeys);
//  - take its clock, tones and bell from the host.
// Does not:
//  - read keys, sound, or time anything itself: the host does (keys.js, host.js);
//  - read the disk or end the process: the host puts the passages into /passages before
//    start-up, and the end of the run is handed to the host (WebMain.cpp).

#include "displays/web/WebPlatform.h"

#include <emscripten.h>

#include <utility>

#include "displays/render/Blink.h"
#include "platform/ScreenMeaning.h"
#include "platform/ScreenView.h"

// The page's host script (host.js) does the waiting, the sound and the canvas; these are the
// only ways the core reaches it.

// NOLINTBEGIN: emscripten's macros define the imported functions.
// Their bodies are JavaScript, which the formatter would break.
// clang-format off
EM_ASYNC_JS(int, zorvin_host_read_key, (), { return await Module.zorvinHost.readKey(); });
EM_ASYNC_JS(int, zorvin_host_key_waiting, (int lookedBefore),
            { return await Module.zorvinHost.keyWaiting(lookedBefore !== 0); });
EM_ASYNC_JS(void, zorvin_host_delay, (int ms), { await Module.zorvinHost.delay(ms); });
EM_ASYNC_JS(void, zorvin_host_tone, (int hz, int ms), { await Module.zorvinHost.tone(hz, ms); });
EM_ASYNC_JS(void, zorvin_host_frame, (), { await Module.zorvinHost.frame(); });
EM_JS(void, zorvin_host_bell, (), { Module.zorvinHost.bell(); });
EM_JS(void, zorvin_host_mode, (int columns), { Module.zorvinHost.mode(columns); });
EM_JS(double, zorvin_host_clock, (), { return Module.zorvinHost.clockMs(); });
EM_JS(double, zorvin_host_now, (), { return Module.zorvinHost.nowMs(); });
EM_JS(void, zorvin_host_paint, (const std::uint8_t* rgba, int x, int y, int w, int h),
      { Module.zorvinHost.paint(HEAPU8, rgba, x, y, w, h); });
EM_JS(void, zorvin_host_blinking, (int anyBlinking, int msToChange),
      { Module.zorvinHost.blinking(anyBlinking !== 0, msToChange); });
EM_JS(void, zorvin_host_meaning, (const char* json),
      { if (Module.zorvinHost.meaning) Module.zorvinHost.meaning(UTF8ToString(json)); });
// clang-format on
// NOLINTEND

namespace zorvin {

render::CellView WebPlatform::view() {
    // Before a screen is attached the canvas shows blank cells, as drawn from no cells at all.
    return screen_ != nullptr ? render::viewOf(*screen_, copy_) : render::CellView{};
}

void WebPlatform::present() {
    const render::CellView v = view();
    const auto now = static_cast<std::uint64_t>(zorvin_host_now());
    const render::PixelRect changed = renderer_.render(v, render::blinkShownAt(now));
    if (!changed.empty()) {
        zorvin_host_paint(renderer_.rgba().data(), changed.x, changed.y, changed.w, changed.h);
    }
    zorvin_host_blinking(render::anyBlinking(v) ? 1 : 0, render::msToBlinkChange(now));
    // What the screen means, for the page's own view beside the canvas; sent when it changed.
    if (screen_ != nullptr) {
        std::string json = meaningJson(screen_->meaning());
        if (json != lastMeaning_) {
            lastMeaning_ = std::move(json);
            zorvin_host_meaning(lastMeaning_.c_str());
        }
    }
}

std::span<const std::uint8_t> WebPlatform::freshPicture() {
    if (!fresh_) {
        fresh_ = std::make_unique<render::CellRenderer>();
    }
    fresh_->invalidate();
    fresh_->render(view(), render::blinkShownAt(static_cast<std::uint64_t>(zorvin_host_now())));
    return fresh_->rgba();
}

void WebPlatform::setMode(int columns) {
    zorvin_host_mode(columns);
}

int WebPlatform::readKey() {
    lastTestFoundNone_ = false;
    if (typed_.empty()) {
        present();
        typed_.type(zorvin_host_read_key());
    }
    return typed_.next();
}

bool WebPlatform::keyWaiting() {
    if (!typed_.empty()) {
        lastTestFoundNone_ = false;
        return true;
    }
    present();
    const bool waiting = zorvin_host_key_waiting(lastTestFoundNone_ ? 1 : 0) != 0;
    lastTestFoundNone_ = !waiting;
    return waiting;
}

void WebPlatform::delay(int ms) {
    present();
    zorvin_host_delay(ms);
}

void WebPlatform::playTone(int hz, int ms) {
    present();
    zorvin_host_tone(hz, ms);
}

void WebPlatform::bell() {
    present();
    zorvin_host_bell();
}

std::uint32_t WebPlatform::clockMs() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(zorvin_host_clock()));
}

void WebPlatform::frameDrawn() {
    present();
    zorvin_host_frame();
}

}  // namespace zorvin
