#pragma once
// The web page's display. The core blocks; the page must not: every wait of the core (a key
// read, a delay, a tone, a key test, a drawn animation step) is an await on the page's host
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

namespace zorvin {

class WebPlatform : public Platform {
  public:
    void attach(const ScreenView& screen) override { screen_ = &screen; }
    void setMode(int columns) override;
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override;
    void frameDrawn() override;

    // Brings the canvas up to the screen: only the cells that changed are drawn and put onto
    // it. Also called by the page's blink timer while the core waits.
    void present();
    // Draws every cell again into a picture of its own, for comparing with the canvas.
    std::span<const std::uint8_t> freshPicture();

  private:
    // The visible cells, copied out of the screen into copy_.
    render::CellView view();

    const ScreenView* screen_ = nullptr;
    render::ScreenCopy copy_;
    render::CellRenderer renderer_;
    // Only for the tests' comparisons, so made at their first call.
    std::unique_ptr<render::CellRenderer> fresh_;
    // The keyboard call before this one was a key test that found nothing waiting.
    bool lastTestFoundNone_ = false;
    // The codes taken from the page and not read yet: the second of an extended key that a
    // typed "?" or Tab stands in for.
    TypedKeys typed_;
    // The meaning last sent to the page.
    std::string lastMeaning_;
};

}  // namespace zorvin
