// Choosing a passage from the menu and loading it into the program's model.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/Program.h"
#include "opening/ChoosePassage.h"
#include "passage/Catalogue.h"
#include "passage/PassageFixture.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

// Written in visual order, last letter first, just as the cells stand on the screen, so it can be
// searched for in a row directly.
constexpr std::string_view kRefusedBody = ".הרומל הנפ .הז עטקב שמתשהל ןתינ אל"_cp;

// Compares the tables over their full size and not just up to their counts, so a leftover beyond
// the last used entry also counts as a difference.
bool samePassage(const Passage& a, const Passage& b) {
    if (a.passageLines != b.passageLines || a.lineCount != b.lineCount ||
        a.markerCount != b.markerCount || a.questionCount != b.questionCount ||
        a.answerTexts != b.answerTexts || a.feedbackTexts != b.feedbackTexts ||
        a.screenWidth != b.screenWidth) {
        return false;
    }
    // Markers are compared member by member, by column and line.
    for (std::size_t k = 0; k < a.dictMarkers.size(); ++k) {
        if (a.dictMarkers[k].column != b.dictMarkers[k].column ||
            a.dictMarkers[k].line != b.dictMarkers[k].line) {
            return false;
        }
    }
    return true;
}

// The smallest passage these tests load: an 80-column title, one text line with one gap and one
// dictionary marker, the three answers and a closing text. The word returns in the closing text,
// which tells the tests which file was loaded.
std::vector<std::string> goodPassage(const std::string& word) {
    return {std::string(45, 'T'), "  " + word + " [1] {W3}", "^^^", "A.1 [1]", "B.2", "C.3", "^^^",
            "BYE " + word};
}

// Each test gets its own scratch directory, scripted platform and program. platform must be
// declared before program, which is built from it.
class ChoosePassage : public ScratchDir {
  protected:
    void catalogue(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            write(name, text);
        }
        // The files have to be on disk by now, since the catalogue is built from the directory.
        // A.TXT becomes entry 1 and B.TXT entry 2.
        buildCatalogue(program.chosen.catalogue, dir());
    }
    void down() { platform.type({0, scan::kDown}); }
    // With A.TXT refused and B.TXT a good passage: the refusal is shown, and after its key the
    // menu comes back and B can be chosen.
    void expectRefusedThenTheMenuAgain() {
        // Enter without any arrow key picks the first entry, A.TXT.
        platform.type({kEnter});
        // The key script ends while the message waits for its key.
        EXPECT_THROW(choosePassage(program.console(), program.chosen), ScriptEnded);
        EXPECT_NE(rowText(program.screen, 17).find(kRefusedBody), std::string::npos)
            << rowUtf8(program.screen, 17);
        // The second call starts over from the menu: Enter picks A.TXT again, 'x' dismisses the
        // message, and Down and Enter then load B.TXT.
        platform.type({kEnter, 'x'});
        down();
        platform.type({kEnter});
        choosePassage(program.console(), program.chosen);
        EXPECT_EQ(program.chosen.selectedPassage, 2);
        EXPECT_EQ(program.chosen.passage.closingText(), "BYE BETA");
    }

    FakePlatform platform;
    Program program{platform};
};

TEST_F(ChoosePassage, EmptyCatalogueEndsTheProgram) {
    EXPECT_EQ(buildCatalogue(program.chosen.catalogue, dir()),
              std::vector<std::string>{"no passage files (*.TXT) in " + dir()});
    // Leaving the program is an exception here, so a plain return has to be turned into a failure
    // by hand.
    try {
        choosePassage(program.console(), program.chosen);
        FAIL() << "returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    // Exactly one mode was set, so nothing switched to another width on the way out.
    EXPECT_EQ(platform.modes, std::vector<int>{80});
}

TEST_F(ChoosePassage, EnterLoadsTheChosenFileInto80ColumnsFirst) {
    catalogue({{"A.TXT", passageText(goodPassage("ALPHA"))},
               {"B.TXT", passageText(goodPassage("BETA"))}});
    // Starts from 40 columns, as a narrow passage would leave the screen, so that the change to 80
    // can be seen.
    program.screen.setTextMode(40);
    down();
    platform.type({kEnter});
    choosePassage(program.console(), program.chosen);
    EXPECT_EQ(program.chosen.selectedPassage, 2);
    EXPECT_EQ(program.chosen.passage.closingText(), "BYE BETA");
    EXPECT_EQ(program.chosen.passage.markerCount, 1);
    EXPECT_EQ(program.chosen.passage.screenWidth, 80);
    EXPECT_EQ(platform.modes.back(), 80);
    EXPECT_EQ(program.screen.width(), 80);
}

TEST_F(ChoosePassage, EscConfirmedEndsTheProgram) {
    catalogue({{"A.TXT", passageText(goodPassage("ALPHA"))}});
    // On a Hebrew keyboard the f key carries the letter kaf, the "yes" of the confirmation.
    platform.type({kEsc, 'f'});
    try {
        choosePassage(program.console(), program.chosen);
        FAIL() << "returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(ChoosePassage, ARefusedFileIsToldInHebrewAndTheMenuComesBack) {
    catalogue({{"A.TXT", passageText(withText({"A.1 [1]", "MORE"}))},
               {"B.TXT", passageText(goodPassage("BETA"))}});
    expectRefusedThenTheMenuAgain();
}

TEST_F(ChoosePassage, ARefusedFileLeavesThePassageModelAsItWas) {
    // The refused file is longer than the loaded one in every table, and goes wrong late.
    std::vector<std::string> bad = {std::string(50, 'X')};
    // Thirty text lines with a marker each, against one of both in the loaded passage: had the
    // loader written straight into the model, the traces would show.
    for (int i = 0; i < 30; ++i) {
        bad.push_back("  LINE {X" + std::to_string(i) + "} [1]");
    }
    bad.push_back("^^^");
    for (int q = 1; q <= 5; ++q) {
        for (const std::string& l : block(q)) {
            bad.push_back(l);
        }
        bad.push_back("FEEDBACK!");
    }
    // Gap 6 begins properly, but the line after its right answer has no answer number, so the
    // fault comes only after five complete gaps.
    bad.push_back("RIGHT6.1 [6]");
    bad.push_back("NO LABEL");
    catalogue({{"A.TXT", passageText(goodPassage("ALPHA"))}, {"B.TXT", passageText(bad)}});

    platform.type({kEnter});
    choosePassage(program.console(), program.chosen);
    const Passage before = program.chosen.passage;

    down();
    // Enter meets the refusal, 'x' dismisses it, and Esc with 'f' leaves from the menu. No good
    // passage is loaded afterwards that could cover up a damaged model.
    platform.type({kEnter, 'x', kEsc, 'f'});
    EXPECT_THROW(choosePassage(program.console(), program.chosen), ProgramExit);
    EXPECT_TRUE(samePassage(program.chosen.passage, before));
}

// Gone or turned into something else while the menu is shown, unreadable from the start, far
// too large: each is refused like a malformed passage, and the rest of the menu still works.
TEST_F(ChoosePassage, AFileThatCannotBeReadIsRefusedAndTheMenuComesBack) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;  // applied to A.TXT's path
    };
    const Case cases[] = {
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }},
        {"directory",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
        {"unreadable",
         [](const std::string& p) {
             // On Linux this link can be opened, but reading from its start fails because nothing
             // is mapped at address 0. Unlike removed permissions, that also holds when the tests
             // run as root.
             std::filesystem::remove(p);
             std::filesystem::create_symlink("/proc/self/mem", p);
         }},
        {"far too large",
         [](const std::string& p) { std::filesystem::resize_file(p, kMaxTextFileBytes + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round may have left a directory or a link under this name. remove_all takes
        // away either, and for a link only the link itself.
        std::filesystem::remove_all(dir() + "/A.TXT");
        catalogue({{"A.TXT", passageText(goodPassage("ALPHA"))},
                   {"B.TXT", passageText(goodPassage("BETA"))}});
        // Spoiled only after the catalogue was built, so the menu still offers A.TXT and the
        // failure comes when it is chosen.
        c.spoil(dir() + "/A.TXT");
        expectRefusedThenTheMenuAgain();
    }
}

}  // namespace
}  // namespace zorvin::test
