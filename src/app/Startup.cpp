#include "app/Startup.h"

#include "exercise/QuestionLoop.h"
#include "model/Program.h"
#include "opening/ChoosePassage.h"
#include "opening/Help.h"
#include "opening/OpeningScreen.h"
#include "opening/Splash.h"
#include "passage/Catalogue.h"
#include "platform/Errors.h"
#include "results/ReadingText.h"

namespace zorvin {

void runProgram(Program& program, const std::string& directory) {
    program.screen.hideCursor();
    program.screen.readingOrder = shownInReadingOrder;
    for (const std::string& note : buildCatalogue(program.chosen.catalogue, directory)) {
        program.note(note);
    }
    showSplash(program.console(), program.support);
    program.console().setTextMode(40);
    program.screen.hideCursor();
    program.screen.currentAttr = 0x75;
    program.screen.clearWindow();
    showOpeningScreen(program.screen, program.support);
    // Wait for a key without taking it, then empty the keyboard: the key that ended the wait,
    // the second code of an extended key and anything typed ahead.
    while (!program.platform.keyWaiting()) {
    }
    while (program.platform.keyWaiting()) {
        program.platform.readKey();
    }
    program.console().setTextMode(80);
    program.screen.hideCursor();
    showHelp(program.console(), program.random, program.support, program.helpImage);
    for (;;) {
        choosePassage(program.console(), program.chosen);
        // The chooser ends the run itself when there is nothing to choose; were it ever to
        // come back with an empty catalogue, this loop would spin without waiting for a key.
        if (program.chosen.catalogue.passageCount == 0) {
            throw ProgramExit{exitcode::kOk};
        }
        runExercise(program);
    }
}

}  // namespace zorvin
