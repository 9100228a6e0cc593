#pragma once
// The window display as the program sees it. It lives in a module of its own (zorvin-window.so,
// loaded only when the window is chosen), so that terminal and headless runs never map SDL2's
// video libraries; the module gives one entry point, kCreateWindowDisplay.

#include <string>

#include "displays/headless/ScriptFiles.h"
#include "platform/Platform.h"

namespace zorvin {

struct WindowOptions {
    // Pause after each step of a box animation; 0 turns pacing off.
    int animMs = 12;
    bool mute = false;
    // The window's first size in whole steps of 640x400; 0: the largest that fits the screen.
    int scale = 0;
    // A scripted run takes its keys from the script exactly as in headless mode (virtual
    // clock, "snap" dumps), while the window shows every wait; otherwise keys come from the
    // pupil's keyboard. The module opens the files itself, so that no stream of the program
    // is used by the module's copy of the C++ library.
    bool scripted = false;
    ScriptPaths script;
    // Where the window's picture is written at every "snap" (see numberedPath); empty: never.
    std::string pngPattern;
};

// The live window (WindowPlatform) or the window wrapped by a key script (ScriptedWindow). Its
// run ends through Platform::finish, which writes "T exit CODE" to the event log.
using WindowDisplay = Platform;

// extern "C" WindowDisplay* zorvin_create_window_display(const WindowOptions&): opens the
// script's files and the window; throws FatalError when it cannot (the exit is then in the
// event log). The caller deletes the display.
using CreateWindowDisplay = WindowDisplay* (*)(const WindowOptions&);
inline constexpr const char* kCreateWindowDisplay = "zorvin_create_window_display";
inline constexpr const char* kWindowModuleName = "zorvin-window.so";

}  // namespace zorvin
