#include "displays/window/XConnectionLoss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace zorvin {

namespace {

// Xlib's handler type, with its Display left opaque: the module does not link Xlib itself but
// finds it where SDL has loaded it.
using IoErrorHandler = int (*)(void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

void (*gLost)() = nullptr;

int onIoError(void*) {
    if (gLost != nullptr) {
        gLost();
    }
    return 0;  // not reached: Xlib ends the process when a handler returns
}

}  // namespace

void handleXConnectionLoss(SDL_Window* window, void (*lost)()) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // The library SDL opened for the window; nothing is loaded here that was not already.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (set != nullptr) {
        gLost = lost;
        set(onIoError);
    }
    ::dlclose(xlib);  // SDL keeps it loaded
}

}  // namespace zorvin
