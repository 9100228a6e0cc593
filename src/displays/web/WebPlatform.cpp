// The web page's display: the compiled core's side of the page (host.js is the other).
// Does:
//  - present before every wait: the screen read as every display that paints cells reads it
//    (viewOf), the cells its damage tracker finds changed drawn by the shared cell renderer
//    and their rectangle put onto the canvas, the blink timer told, and the screen's meaning
//    sent as JSON when it changed (the page's screen-reader view and taps read it);
//  - wait by the one wait policy (WaitPolicy), its waits for a key and its sleeps awaits on the
//    page's host through ASYNCIFY, so that the page keeps running; under the page's tests the
//    key tests wait as a key script's do (the second empty look waits for a key), frames take
//    no time, and the host's clock is virtual;
//  - make "?" and Tab, which the page hands on as themselves, stand in for F1 and F10 (TypedKeys);
//  - take its clock, tones and bell from the host;
//  - at the end of the run (finish), show the screen as the run left it.
// Does not:
//  - read keys, sound, or keep a timer itself: the host does (keys.js, host.js), the policy
//    deciding only how long each wait may take;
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
EM_ASYNC_JS(void, zorvin_host_wait_key, (int ms), { await Module.zorvinHost.waitKey(ms); });
EM_ASYNC_JS(void, zorvin_host_sleep, (int ms), { await Module.zorvinHost.sleep(ms); });
EM_JS(int, zorvin_host_take_key, (), { return Module.zorvinHost.takeKey(); });
EM_JS(int, zorvin_host_testing, (), { return Module.zorvinHost.testing ? 1 : 0; });
EM_JS(void, zorvin_host_delay, (int ms), { Module.zorvinHost.delay(ms); });
EM_JS(void, zorvin_host_tone, (int hz, int ms), { Module.zorvinHost.tone(hz, ms); });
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

namespace {

// A key test waits this long for a key; one right after an empty one, with no pause of the
// drill between (a loop that only waits for a key), waits longer: a key ends the wait at once
// either way, and fewer turns cost less CPU.
constexpr int kKeyTestMs = 10;
constexpr int kKeyTestLoopMs = 500;
// Pause after each step of a box animation, as in the terminal.
constexpr int kFrameMs = 12;

WaitTimes pageWaits(bool testing) {
    if (testing) {
        // As the headless display does, so that a test can type each key exactly when the
        // drill asks for one.
        return {.firstKeyTestMs = 0,
                .loopKeyTestMs = WaitTimes::kUntilKey,
                .pausesEndKeyLoop = false,
                .frameMs = 0};
    }
    return {.firstKeyTestMs = kKeyTestMs,
            .loopKeyTestMs = kKeyTestLoopMs,
            .pausesEndKeyLoop = true,
            .frameMs = kFrameMs};
}

}  // namespace

WebPlatform::WebPlatform()
    : testing_(zorvin_host_testing() != 0), waits_(*this, pageWaits(testing_)) {}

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

bool WebPlatform::keyReady() {
    if (typed_.empty()) {
        if (const int code = zorvin_host_take_key(); code >= 0) {
            typed_.type(code);
        }
    }
    return !typed_.empty();
}

void WebPlatform::waitForKey(int timeoutMs) {
    zorvin_host_wait_key(timeoutMs);
}

void WebPlatform::sleep(int ms) {
    zorvin_host_sleep(ms);
}

double WebPlatform::nowMs() {
    // Under the tests the deadlines are kept on the virtual clock that the sleeps move on.
    return testing_ ? zorvin_host_clock() : zorvin_host_now();
}

void WebPlatform::delay(int ms) {
    waits_.pause(ms, [ms] { zorvin_host_delay(ms); });
}

void WebPlatform::playTone(int hz, int ms) {
    waits_.pause(ms, [hz, ms] { zorvin_host_tone(hz, ms); });
}

void WebPlatform::bell() {
    present();
    zorvin_host_bell();
}

std::uint32_t WebPlatform::clockMs() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(zorvin_host_clock()));
}

std::string WebPlatform::finish(int /*exitCode*/) {
    present();
    return {};
}

}  // namespace zorvin
