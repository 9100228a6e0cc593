#pragma once
#include <memory>

#include "displays/terminal/TerminalQuirks.h"
#include "platform/Platform.h"

namespace zorvin {

struct TerminalOptions {
    // Pause after each step of a box animation; 0 turns pacing off.
    int animMs = 12;
    // No sound device: tones are silent but take their time.
    bool mute = false;
    // How Hebrew is kept in the program's order on this terminal.
    BidiFix bidi = BidiFix::None;
    // A terminal too small at start is asked to grow to 80 x 25 (it is known to take the
    // window-size control).
    bool askToGrow = false;
    // The drill's own window can be opened here: the notice of a terminal too small and the
    // message of an unknown terminal name it.
    bool offerWindow = false;
    // The terminal opens its own menu on F10 (TerminalQuirks): the core is told, so that the
    // key hints name Tab.
    bool keepsF10 = false;
};

// The real terminal through ncursesw (and SDL2 audio, loaded at the first tone). Throws FatalError
// when standard input/output is not a terminal. The terminal is restored when the object is
// destroyed, and on signals and fatal errors. Esc at the notice of a terminal too small ends the
// run in order (ProgramExit with code 0).
std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions& options);

}  // namespace zorvin
