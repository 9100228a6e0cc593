#include "model/ChosenPassage.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zorvin {
namespace {

// Entry 0 and the table's last entry are filled as well: a range check off by one on either
// side, or a look-up in the wrong table, shows as a text where none belongs.
ChosenPassage catalogueOfTwo() {
    ChosenPassage chosen;
    chosen.catalogue.passageCount = 2;
    auto& titles = chosen.catalogue.passageTitles;
    auto& paths = chosen.catalogue.passagePaths;
    titles[0] = newHeapText("NOT AN ENTRY");
    paths[0] = newHeapText("/p/ZERO.TXT");
    titles[1] = newHeapText("  FIRST  ");
    paths[1] = newHeapText("/p/ONE.TXT");
    titles[2] = newHeapText("SECOND");
    paths[2] = newHeapText("/p/TWO.TXT");
    titles[kMaxPassages] = newHeapText("LAST");
    paths[kMaxPassages] = newHeapText("/p/LAST.TXT");
    return chosen;
}

TEST(ChosenPassage, TitleAndPathAreTheSelectedEntrysAsStored) {
    struct Case {
        int selected;
        std::string_view title;
        std::string_view path;
    } cases[] = {
        {1, "  FIRST  ", "/p/ONE.TXT"},
        {2, "SECOND", "/p/TWO.TXT"},
        // An entry of the table that the catalogue does not fill reads as empty.
        {3, "", ""},
        {kMaxPassages, "LAST", "/p/LAST.TXT"},
    };
    ChosenPassage chosen = catalogueOfTwo();
    for (const Case& c : cases) {
        chosen.selectedPassage = c.selected;
        EXPECT_EQ(chosen.title(), c.title) << c.selected;
        EXPECT_EQ(chosen.path(), c.path) << c.selected;
    }
}

TEST(ChosenPassage, NoChoiceOrANumberOutsideTheTableGivesNoTitleAndNoPath) {
    ChosenPassage chosen = catalogueOfTwo();
    for (const int selected : {0, -1, kMaxPassages + 1, 255}) {
        chosen.selectedPassage = selected;
        EXPECT_EQ(chosen.title(), "") << selected;
        EXPECT_EQ(chosen.path(), "") << selected;
    }
}

}  // namespace
}  // namespace zorvin
