#pragma once
// What some terminal emulators do on their own that the program has to work around, found
// from the environment variables they set for the programs they run.

#include <functional>

namespace zorvin {

// How Hebrew is kept in the order the program lays it out. Most terminals honour "CSI 8 l"
// (or never reorder); three need more:
enum class BidiFix {
    None,     // nothing beyond CSI 8 l
    Mlterm,   // mlterm reorders whole lines: its own control turns that off for the run
    Konsole,  // Konsole reorders lines and mirrors brackets: a left-to-right mark after each letter
    Kitty,    // kitty reverses the letters inside each word: each run of letters is sent reversed
};

struct TerminalQuirks {
    BidiFix bidi = BidiFix::None;
    // The terminal opens its own menu on F10 (VTE terminals: GNOME Terminal, Xfce Terminal),
    // so the pupil is shown the stand-in key instead.
    bool takesF10 = false;
    // The terminal is known to grow its window when asked with the window-size control
    // (CSI 8 ; rows ; columns t), so a terminal a row short can be asked for the 25th.
    bool growsWhenAsked = false;
};

// lookup gives the value of an environment variable, or null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

TerminalQuirks detectTerminalQuirks(const EnvLookup& lookup);

}  // namespace zorvin
