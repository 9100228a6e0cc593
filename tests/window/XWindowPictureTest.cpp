// The window on a real X server (Xvfb): what the X window shows is the renderer's picture, also
// after changes of the blink alone, which reach the window by their own way.

// GoogleTest comes before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "displays/render/Blink.h"
#include "displays/window/WindowPlatform.h"
#include "screen/Screen.h"
#include "window/Xvfb.h"

namespace zorvin::test {
namespace {

// The pixels of the X window as the server holds them, R G B A, read through the Xlib the
// window's SDL loaded.
std::vector<std::uint8_t> xWindowPixels(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto sync = reinterpret_cast<decltype(&XSync)>(::dlsym(xlib, "XSync"));
    auto getImage = reinterpret_cast<decltype(&XGetImage)>(::dlsym(xlib, "XGetImage"));
    auto attributes =
        reinterpret_cast<decltype(&XGetWindowAttributes)>(::dlsym(xlib, "XGetWindowAttributes"));
    Display* display = info.info.x11.display;
    XWindowAttributes a{};
    // The window is read once the server shows it (reading one not mapped yet is an error).
    for (int tries = 0; tries < 200; ++tries) {
        sync(display, False);
        attributes(display, info.info.x11.window, &a);
        if (a.map_state == IsViewable) {
            break;
        }
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    if (a.map_state != IsViewable) {
        return {};
    }
    width = a.width;
    height = a.height;
    XImage* image = getImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                             static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgba.push_back(static_cast<std::uint8_t>((p & image->red_mask) >> 16));
            rgba.push_back(static_cast<std::uint8_t>((p & image->green_mask) >> 8));
            rgba.push_back(static_cast<std::uint8_t>(p & image->blue_mask));
            rgba.push_back(0xFF);
        }
    }
    XDestroyImage(image);
    ::dlclose(xlib);
    return rgba;
}

TEST(XWindow, TheWindowShowsThePictureThroughEveryChangeOfTheBlink) {
    Xvfb server;
    if (!server.ok()) {
        GTEST_SKIP() << "no Xvfb";
    }
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", server.display().c_str(), 1);
    {
        WindowOptions options;
        options.mute = true;
        options.scale = 2;
        WindowPlatform window(options);
        Screen screen;
        for (int col = 1; col <= 80; ++col) {
            screen.setCell(col, 5, static_cast<std::uint8_t>('a' + col % 26), 0x1F);
        }
        for (int col = 30; col <= 36; ++col) {
            screen.setCell(col, 12, static_cast<std::uint8_t>('A' + col % 26), 0x9E);  // blinks
        }
        window.attach(screen);
        SDL_Window* sdl = SDL_GetWindowFromID(1);
        ASSERT_NE(sdl, nullptr);
        std::vector<std::uint8_t> seen[2];
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(step);
            window.present(static_cast<std::uint64_t>(step) * render::kBlinkHalfPeriodMs);
            int w = 0;
            int h = 0;
            const std::vector<std::uint8_t> shown = xWindowPixels(sdl, w, h);
            // Read after the window: taking the picture presents it again.
            const WindowPlatform::Snapshot picture = window.snapshot();
            ASSERT_EQ(w, picture.width);
            ASSERT_EQ(h, picture.height);
            ASSERT_TRUE(shown == picture.rgba) << "the X window differs from the picture";
            seen[step % 2] = shown;
        }
        EXPECT_NE(seen[0], seen[1]) << "the blink showed in the window";
    }
    if (driver.empty()) {
        ::unsetenv("SDL_VIDEODRIVER");
    } else {
        ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    }
}

}  // namespace
}  // namespace zorvin::test
