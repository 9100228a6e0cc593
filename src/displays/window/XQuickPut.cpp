/*
 * Sends part of an SDL window's surface straight to the X server through Xlib functions looked up
 * at run time. The constructor either gathers all of them, with the window's visual, depth and a
 * graphics context, or leaves x_ null. Each put() then clips its rectangle to the surface, wraps
 * the pixels in a temporary XImage, queues the request and flushes it. The object borrows SDL's
 * display connection, so it must be destroyed before SDL closes that connection.
 */
#include "displays/window/XQuickPut.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace zorvin {

// The few Xlib calls needed, found in the library SDL loaded for the window (the module does
// not link Xlib itself).
struct XQuickPut::Xlib {
    void* library = nullptr;
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    decltype(&XCreateImage) createImage = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XFreeGC) freeGc = nullptr;
};

namespace {

template <typename F>
bool find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

}  // namespace

XQuickPut::XQuickPut(SDL_Window* window, SDL_Renderer* renderer) : window_(window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of info, so it must be set before the call.
    SDL_VERSION(&info.version);
    SDL_RendererInfo drawn{};
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        SDL_GetRendererInfo(renderer, &drawn) != 0 || std::strcmp(drawn.name, "software") != 0) {
        return;
    }
    auto x = std::make_unique<Xlib>();
    // RTLD_NOLOAD succeeds only if the library is already loaded, yet still adds a reference: each
    // later exit closes it, or the destructor does.
    x->library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x->library == nullptr) {
        return;
    }
    decltype(&XGetWindowAttributes) attributes = nullptr;
    decltype(&XCreateGC) createGc = nullptr;
    if (!find(x->library, "XCreateImage", x->createImage) ||
        !find(x->library, "XPutImage", x->putImage) || !find(x->library, "XFlush", x->flush) ||
        !find(x->library, "XFree", x->free) || !find(x->library, "XFreeGC", x->freeGc) ||
        !find(x->library, "XGetWindowAttributes", attributes) ||
        !find(x->library, "XCreateGC", createGc)) {
        ::dlclose(x->library);
        return;
    }
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    XWindowAttributes a{};
    if (attributes(x->display, x->window, &a) == 0) {
        ::dlclose(x->library);
        return;
    }
    x->visual = a.visual;
    x->depth = a.depth;
    x->gc = createGc(x->display, x->window, 0, nullptr);
    // Set last, so available() is true only once every step has succeeded.
    x_ = std::move(x);
}

XQuickPut::~XQuickPut() {
    if (x_) {
        x_->freeGc(x_->display, x_->gc);
        ::dlclose(x_->library);
    }
}

void XQuickPut::put(const SDL_Rect& rect) {
    SDL_Surface* surface = x_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        return;
    }
    // Both edges are clamped, not the width: x = -5 with w = 20 gives 0 to 15, so 15 columns are
    // sent.
    const int left = std::clamp(rect.x, 0, surface->w);
    const int top = std::clamp(rect.y, 0, surface->h);
    const int right = std::clamp(rect.x + rect.w, 0, surface->w);
    const int bottom = std::clamp(rect.y + rect.h, 0, surface->h);
    if (right <= left || bottom <= top) {
        return;
    }
    // An image over the surface's own pixels, as SDL's is; the pixels go into the request.
    XImage* image =
        x_->createImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0,
                        static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                        static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (image == nullptr) {
        return;
    }
    // XCreateImage assumes the server's byte order, but these pixels are in this machine's; Xlib
    // swaps them where the two differ.
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    x_->putImage(x_->display, x_->window, x_->gc, image, left, top, left, top,
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
    // XPutImage may only queue the request; XFlush writes it out without awaiting a reply, as
    // XSync would.
    x_->flush(x_->display);
    x_->free(image);  // the image alone: the pixels stay SDL's
}

}  // namespace zorvin
