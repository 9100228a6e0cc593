#pragma once
// What happens when the X server of the window goes away: Xlib's own handler writes its line and
// ends the process at once, so the run would end without its exit in the event log. Here the
// program's handler takes its place while the window is open.

#include <SDL.h>

namespace zorvin {

// From now on, a lost connection to the window's X server calls lost, which must end the
// process (it must not return; Xlib cannot go on). Does nothing when the window is not on X11.
void handleXConnectionLoss(SDL_Window* window, void (*lost)());

}  // namespace zorvin
