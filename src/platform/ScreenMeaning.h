#pragma once
// What the screen means, beside its cells: which screen the program shows, its title, the text
// shown so far, the choices with their numbers and places, the highlighted one, a message and
// the board's rows. Displays that cannot rely on the picture alone (the page's screen-reader
// view, taps and clicks on a window) read it; the cells stay the picture. Every text is UTF-8
// in reading order, as a pupil reads it, never in the screen's left-to-right order.

#include <string>
#include <utility>
#include <vector>

#include "platform/ScreenView.h"

namespace zorvin {

enum class ScreenKind {
    Unknown,  // not "None": X11 headers define that as a macro
    Splash,
    Greeting,
    Help,
    Menu,
    Passage,
    Message,
    Question,
    Board,
    Review,
    Dictionary,
};

// The name a display uses for the kind ("menu", "passage", ...).
const char* screenKindName(ScreenKind kind);

// One thing the pupil can choose. keys are the key codes that choose it from where the
// program stands now (an extended key as 0 and its scan code), so a tap sends what the keys
// would. place is its rectangle on the screen, 0-based and both corners inside; an empty
// place (right < left) when it has none of its own on the screen.
struct Choice {
    int number = 0;
    std::string text;
    WindowRect place{0, 0, -1, -1};
    std::vector<int> keys;
    bool operator==(const Choice&) const = default;
};

inline Choice makeChoice(int number, std::string text, WindowRect place, std::vector<int> keys) {
    Choice c;
    c.number = number;
    c.text = std::move(text);
    c.place = place;
    c.keys = std::move(keys);
    return c;
}

inline constexpr WindowRect kNoPlace{0, 0, -1, -1};

struct ScreenMeaning {
    ScreenKind kind = ScreenKind::Unknown;
    std::string title;
    // The text revealed so far, one entry per line of the passage (or of the page shown).
    std::vector<std::string> text;
    std::vector<Choice> choices;
    // The number of the highlighted choice; 0 when none is.
    int highlighted = 0;
    // A message, a feedback text or a question, as the box shows it, with its title.
    std::string messageTitle;
    std::string message;
    // The results board, row by row, each row's cells in reading order.
    std::vector<std::vector<std::string>> board;
    // The cell a reader that follows the cursor should be on (the highlighted line, the
    // current answer, the question), 0-based; col < 0 when the screen has none.
    int focusCol = -1;
    int focusRow = -1;
    bool operator==(const ScreenMeaning&) const = default;

    const Choice* choiceAt(int col, int row) const {
        for (const Choice& c : choices) {
            if (col >= c.place.left && col <= c.place.right && row >= c.place.top &&
                row <= c.place.bottom) {
                return &c;
            }
        }
        return nullptr;
    }
};

// The keys a tap or click on cell (col, row) stands for: those of the choice whose place
// holds it, or of the only choice of a screen that any key continues (the board) when that
// choice has no place; none elsewhere. The page's touch.js keeps the same rule.
std::vector<int> keysForTap(const ScreenMeaning& meaning, int col, int row);

// The meaning as one JSON object, for a page to build its view from.
std::string meaningJson(const ScreenMeaning& meaning);

}  // namespace zorvin
