#pragma once
// The one owning program object: one screen, one chosen passage, one exercise state. It holds
// the parts that the flows share; each operation is handed the parts it reads (the screen with
// its display as a Console). Below the start-up, only the exercise's own flow, whose key reader
// reaches the help page, the dictionary and the pane, is handed the whole. There are no mutable
// globals.

#include <functional>
#include <optional>
#include <string>

#include "model/ChosenPassage.h"
#include "model/ExerciseRecord.h"
#include "model/ExerciseState.h"
#include "model/Random.h"
#include "model/ScreenLayout.h"
#include "model/SupportFiles.h"
#include "platform/Platform.h"
#include "screen/Console.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"

namespace zorvin {

struct Program {
    explicit Program(Platform& p) : platform(p) { platform.attach(screen); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The screen and its display, for drawing that also waits, sounds or animates.
    Console console() { return {screen, platform}; }

    Platform& platform;
    Screen screen;
    ChosenPassage chosen;
    ExerciseState exercise;
    // The panes of the exercise screen as it was last drawn.
    PaneCorners panes = layoutFor(80).panes();
    Random random;
    SupportFiles support;
    // The help picture, built on its first showing and kept for the whole run.
    std::optional<ScreenBlock> helpImage;
    // The whole screen while the dictionary panel is open over it.
    ScreenSave dictionaryScreen;
    // Where notes for the user that are not errors go (say, passage files left out); the
    // start-up code decides when they are written, so that they never spoil a display.
    std::function<void(const std::string& note)> note = [](const std::string&) {};
    // Given each exercise's record when it ends, before its results board; empty when no
    // results are kept.
    std::function<void(const ExerciseRecord&)> exerciseEnded;
};

}  // namespace zorvin
