#pragma once
// The one owning program object: one screen, one catalogue, one loaded passage, one exercise
// state. Every operation of the program is handed this object; there are no mutable globals.

#include <optional>
#include <string>

#include "app/Random.h"
#include "passage/PassageModel.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"

namespace zorvin {

// Inner corners of the exercise screen's two panes.
struct PaneCorners {
    CornerXY textPaneTL = cornerXY(2, 3);
    CornerXY textPaneBR = cornerXY(79, 15);
    CornerXY questionPaneTL = cornerXY(2, 18);
    CornerXY questionPaneBR = cornerXY(79, 23);
};

// Full paths of the support files, all from one support directory.
struct SupportFiles {
    std::string splashList;   // kelvra.lst
    std::string openingText;  // kelvra.2
    std::string helpText;     // kelvra.hlp
};

struct Program {
    explicit Program(Platform& p) : platform(p), screen(p) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Platform& platform;
    Screen screen;
    Catalogue catalogue;
    int selectedPassage = 0;
    Passage passage;
    ExerciseState exercise;
    PaneCorners panes;
    Random random;
    SupportFiles support;
    // The help picture, built on its first showing and kept for the whole run.
    std::optional<ScreenBlock> helpImage;
    ScreenSave dictionaryScreen;
    TextFile dataFile;
};

}  // namespace zorvin
