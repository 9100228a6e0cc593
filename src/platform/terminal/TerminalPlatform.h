#pragma once
#include <memory>

#include "platform/Platform.h"
#include "platform/terminal/TerminalQuirks.h"

namespace zorvin {

struct TerminalOptions {
    // Pause after each step of a box animation; 0 turns pacing off.
    int animMs = 12;
    // No sound device: tones are silent but take their time.
    bool mute = false;
    // How Hebrew is kept in the program's order on this terminal.
    BidiFix bidi = BidiFix::None;
};

// The real terminal through ncursesw (and SDL2 audio, loaded at the first tone). Throws FatalError
// when standard input/output is not a terminal. The terminal is restored when the object is
// destroyed, and on signals and fatal errors.
std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions& options);

}  // namespace zorvin
