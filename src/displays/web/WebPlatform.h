#pragma once
// The web page's display. The core blocks; the page must not: the waits follow the one wait
// policy (WaitPolicy), and each time it waits for a key or sleeps it awaits the page's host
// script through ASYNCIFY, so the page keeps running events, timers and drawing meanwhile.
// Cells become pixels through the shared cell renderer and are put onto the page's canvas.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "displays/render/CellRenderer.h"
#include "displays/render/ScreenCells.h"
#include "platform/Platform.h"
#include "platform/TypedKeys.h"
#include "platform/WaitPolicy.h"

namespace zorvin {

class WebPlatform : public Platform, private WaitingDisplay {
  public:
    WebPlatform();

    void attach(const ScreenView& screen) override { screen_ = &screen; }
    void setMode(int columns) override;
    int readKey() override { return waits_.readKey(); }
    bool keyWaiting() override { return waits_.keyWaiting(); }
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override;
    void frameDrawn() override { waits_.frameDrawn(); }
    // Shows the screen as the run left it.
    std::string finish(int exitCode) override;

    // Brings the canvas up to the screen: only the cells that changed are drawn and put onto
    // it. Also called by the page's blink timer while the core waits.
    void present() override;
    // Draws every cell again into a picture of its own, for comparing with the canvas.
    std::span<const std::uint8_t> freshPicture();

  private:
    bool keyReady() override;
    int takeKey() override { return typed_.next(); }
    void waitForKey(int timeoutMs) override;
    void sleep(int ms) override;
    double nowMs() override;

    // The visible cells, copied out of the screen into copy_.
    render::CellView view();

    const ScreenView* screen_ = nullptr;
    render::ScreenCopy copy_;
    render::CellRenderer renderer_;
    // Only for the tests' comparisons, so made at their first call.
    std::unique_ptr<render::CellRenderer> fresh_;
    // The codes taken from the page and not read yet: the second of an extended key that a
    // typed "?" or Tab stands in for.
    TypedKeys typed_;
    // The meaning last sent to the page.
    std::string lastMeaning_;
    // Under the page's tests (?test) time is virtual and the waits are those of a key script.
    bool testing_;
    WaitPolicy waits_;
};

}  // namespace zorvin
