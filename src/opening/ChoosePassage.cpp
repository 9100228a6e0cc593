/*
 * Keeps the passage menu coming back until a chosen file loads, or leaves through ProgramExit. The
 * menu's number goes into the shared ChosenPassage first, because path() looks up the file by it;
 * only a successful load then replaces the passage.
 */
#include "opening/ChoosePassage.h"

#include <string_view>
#include <vector>

#include "dialogs/Menu.h"
#include "dialogs/MessageBox.h"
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
int runPassageMenu(Console console, const Catalogue& catalogue) {
    std::vector<std::string_view> titles;
    for (int i = 1; i <= catalogue.passageCount; ++i) {
        // Catalogue entry 1 lands at index 0. An absent title still adds an empty row, so later
        // rows keep their numbers.
        titles.push_back(textOf(catalogue.passageTitles[static_cast<std::size_t>(i)]));
    }
    // At 80 columns the corners are (2, 7) and (78, 10).
    return runMenu(console, cornerXY(2, 7), cornerXY(console.screen.width() - 2, 10), titles,
                   catalogue.passageCount, {.title = kMenuTitle, .footer = kMenuFooter});
}

}  // namespace

void choosePassage(Console console, ChosenPassage& chosen) {
    Screen& screen = console.screen;
    const Catalogue& catalogue = chosen.catalogue;
    for (;;) {
        screen.setWindow(1, 1, screen.width(), Screen::kRows);
        screen.currentAttr = Screen::kNormalAttr;
        screen.clearWindow();
        console.setTextMode(80);
        // Matches the mode just set; a successful load overwrites it with the new passage's own
        // width.
        chosen.passage.screenWidth = 80;
        screen.hideCursor();
        if (catalogue.passageCount <= 0) {
            throw ProgramExit{exitcode::kOk};
        }
        const int number = runPassageMenu(console, catalogue);
        chosen.selectedPassage = number;
        if (number <= 0 || number > catalogue.passageCount) {
            throw ProgramExit{exitcode::kOk};
        }
        // On refusal chosen.passage keeps its earlier texts, while selectedPassage already holds
        // the refused number until the next choice.
        if (auto passage = loadPassage(std::string(chosen.path()))) {
            chosen.passage = std::move(*passage);
            return;
        }
        showMessage(console, kRefusedTitle, kRefusedBody, kMessageAttr);
    }
}

}  // namespace zorvin
