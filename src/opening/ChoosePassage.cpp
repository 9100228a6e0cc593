#include "opening/ChoosePassage.h"

#include <string_view>
#include <vector>

#include "dialogs/Menu.h"
#include "dialogs/MessageBox.h"
#include "model/Program.h"
#include "passage/Loader.h"
#include "platform/Errors.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr std::string_view kMenuTitle = " עטק רחב "_cp;
constexpr std::string_view kMenuFooter = "Esc - האיצי   הריחבל  Enter -ו ↑↓ םיציחב שמתשה "_cp;
// "This passage cannot be used. Ask the teacher." The teacher finds the reason with --check.
constexpr std::string_view kRefusedTitle = " האיגש "_cp;
constexpr std::string_view kRefusedBody = ".הרומל הנפ .הז עטקב שמתשהל ןתינ אל"_cp;
constexpr Attr kMessageAttr = 0x74;

// Shows the passage menu; the chosen catalogue number, or 0 after a confirmed Esc.
int runPassageMenu(Program& program) {
    Screen& screen = program.screen;
    std::vector<std::string_view> titles;
    for (int i = 1; i <= program.catalogue.passageCount; ++i) {
        titles.push_back(textOf(program.catalogue.passageTitles[static_cast<std::size_t>(i)]));
    }
    return runMenu(program.console(), cornerXY(2, 7), cornerXY(screen.width() - 2, 10), titles,
                   program.catalogue.passageCount, {.title = kMenuTitle, .footer = kMenuFooter});
}

}  // namespace

void choosePassage(Program& program) {
    Screen& screen = program.screen;
    for (;;) {
        screen.setWindow(1, 1, screen.width(), Screen::kRows);
        screen.currentAttr = Screen::kNormalAttr;
        screen.clearWindow();
        program.console().setTextMode(80);
        program.passage.screenWidth = 80;
        screen.hideCursor();
        if (program.catalogue.passageCount <= 0) {
            throw ProgramExit{exitcode::kOk};
        }
        const int chosen = runPassageMenu(program);
        program.selectedPassage = chosen;
        if (chosen <= 0 || chosen > program.catalogue.passageCount) {
            throw ProgramExit{exitcode::kOk};
        }
        const std::string path(
            textOf(program.catalogue.passagePaths[static_cast<std::size_t>(chosen)]));
        if (auto passage = loadPassage(path)) {
            program.passage = std::move(*passage);
            return;
        }
        showMessage(program.console(), kRefusedTitle, kRefusedBody, kMessageAttr);
    }
}

}  // namespace zorvin
