#pragma once
// Puts a rectangle of the window's picture on an X11 window without waiting for the server.
// SDL's own present sends its shared-memory image and then waits for the server's reply, so
// that it may draw into that memory again: a second wake-up for every change of the blink. The
// pixels of a small rectangle fit in the request itself, and nothing is waited for.

#include <SDL.h>

#include <memory>

namespace zorvin {

class XQuickPut {
  public:
    // Ready when the window is on X11 and SDL's software renderer draws into its surface;
    // otherwise available() is false and put() does nothing.
    XQuickPut(SDL_Window* window, SDL_Renderer* renderer);
    ~XQuickPut();
    XQuickPut(const XQuickPut&) = delete;
    XQuickPut& operator=(const XQuickPut&) = delete;

    bool available() const { return x_ != nullptr; }
    // Sends rect (in window pixels) of the window's surface, as the renderer last drew it.
    void put(const SDL_Rect& rect);

  private:
    struct Xlib;
    SDL_Window* window_;
    std::unique_ptr<Xlib> x_;
};

}  // namespace zorvin
