#pragma once
// Whether the X display that DISPLAY names answers, found out before SDL is asked for it: SDL
// (through Xlib) waits for ever on a display that takes the connection and never answers, and
// says only that there is no display when nothing listens there.

#include <string>

namespace zorvin {

// Connects to display (":0", "unix:0", "host:0.0") and sends the start of a connection. Empty
// when an X server answers within timeoutMs, or when the name is of a form this does not know
// (SDL then tries it itself); otherwise why it cannot be used, naming it.
std::string probeXDisplay(const std::string& display, int timeoutMs);

}  // namespace zorvin
