#pragma once
// The cell screen together with the display that shows it: what drawing code is handed when it
// also sets a text mode, rings the bell, waits for keys or shows the steps of an animation.
// The screen itself only holds cells; every service of the display goes through here.

#include "platform/Platform.h"
#include "screen/Screen.h"

namespace zorvin {

struct Console {
    Screen& screen;
    Platform& platform;

    // Sets the text mode (40 or 80 columns), clearing the screen, and tells the display.
    void setTextMode(int columns) {
        screen.setTextMode(columns);
        platform.setMode(screen.width());
    }
};

}  // namespace zorvin
