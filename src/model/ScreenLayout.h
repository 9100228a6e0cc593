#pragma once
// Every width and corner of the exercise screen, once per screen width. The drawing code
// places and cuts its texts by these, and the passage checker measures texts against the same
// numbers, so that what the checker accepts is what the screen shows.

#include "screen/Screen.h"

namespace zorvin {

// Inner corners of the exercise screen's two panes.
struct PaneCorners {
    CornerXY textPaneTL = 0;
    CornerXY textPaneBR = 0;
    CornerXY questionPaneTL = 0;
    CornerXY questionPaneBR = 0;
};

struct ScreenLayout {
    int width = 80;
    // Characters of the centred title row: the passage title and its label.
    int titleRoom = 0;
    // Cells of a row of the passage pane.
    int paneRoom = 0;
    // Cells of a row of an answer window, the window number included.
    int answerRoom = 0;
    // Cells of a row of the message box that shows feedback.
    int feedbackRoom = 0;
    // Cells of a row of the closing text on the 80-column results board. The 40-column board
    // breaks the closing text to its own width; the checker still holds it to this.
    int closingRoom = 0;
    // The frames of the text pane and the question pane (outer corners).
    CornerXY textFrameTL = 0;
    CornerXY textFrameBR = 0;
    CornerXY questionFrameTL = 0;
    CornerXY questionFrameBR = 0;

    // The panes: the insides of the frames.
    constexpr PaneCorners panes() const {
        constexpr CornerXY kOneCell = 0x0101;
        return {static_cast<CornerXY>(textFrameTL + kOneCell),
                static_cast<CornerXY>(textFrameBR - kOneCell),
                static_cast<CornerXY>(questionFrameTL + kOneCell),
                static_cast<CornerXY>(questionFrameBR - kOneCell)};
    }
};

constexpr ScreenLayout layoutFor(int width) {
    const int w = width == 40 ? 40 : 80;
    return {w,      w - 2,          w - 5,           w - 10,          w - 14,
            w - 15, cornerXY(1, 2), cornerXY(w, 16), cornerXY(1, 17), cornerXY(w, 24)};
}

}  // namespace zorvin
