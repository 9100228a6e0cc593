#pragma once
// Helpers for drawing code that tells what the screen means (platform/ScreenMeaning.h).

#include <string>
#include <string_view>
#include <vector>

#include "screen/MarkedText.h"
#include "screen/Screen.h"

namespace zorvin {

// A stored text (visual order, with its marks) as the pupil reads it: the marks left out,
// the parts split by "#" read from the one shown on top, in UTF-8 and reading order.
std::string readingOf(const Screen& screen, std::string_view stored,
                      Markup markup = Markup::Writer);

// The rows of a screen rectangle (1-based corners) as read, blank rows left out.
std::vector<std::string> readingRows(const Screen& screen, int left, int top, int right,
                                     int bottom);

// The rows read as one text, joined by blanks.
std::string readingJoined(const std::vector<std::string>& rows);

// A dialog over what the screen showed: its meaning is put back when the dialog closes.
class MeaningScope {
  public:
    explicit MeaningScope(Screen& screen) : screen_(screen), saved_(screen.meaning()) {}
    MeaningScope(const MeaningScope&) = delete;
    MeaningScope& operator=(const MeaningScope&) = delete;
    ~MeaningScope() { screen_.meaning() = std::move(saved_); }

  private:
    Screen& screen_;
    ScreenMeaning saved_;
};

// The rectangle between two 1-based screen corners, as the meaning counts places (from 0).
inline WindowRect placeOf(int left, int top, int right, int bottom) {
    return {left - 1, top - 1, right - 1, bottom - 1};
}

}  // namespace zorvin
