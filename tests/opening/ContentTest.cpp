// The content shipped with the program: built from its sources, and usable by the screens
// and the loader that read it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "model/Program.h"
#include "opening/OpeningScreen.h"
#include "opening/Splash.h"
#include "passage/Check.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {
namespace {

// Holds the shipped content to the limits of the code that shows it. The first test asks the
// content tool whether the built files still match their sources. The others pass a shipped file
// through the program's own reader, screens or checker and then look at the resulting cells, line
// lengths or report. They share nothing but the directory below, whose parent the first test takes
// as the root of the source tree.
const std::string kContent = ZORVIN_CONTENT_DIR;

std::string contentFile(const std::string& name) {
    return kContent + "/" + name;
}

TEST(Content, ShippedFilesAreWhatTheToolMakesOfTheirSources) {
    // A non-zero status means the shell found no python3; the test is then skipped, not failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is needed to rebuild the content";
    }
    const std::filesystem::path root = std::filesystem::path(kContent).parent_path();
    const std::string command = "python3 '" + (root / "tools" / "mkcontent.py").string() +
                                "' --check --root '" + root.string() + "' --zorvin '" +
                                ZORVIN_BINARY + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(Content, SplashListDrawsItsPictureOffTheBannerRows) {
    FakePlatform platform;
    Program program{platform};
    program.support.splashList = contentFile("kelvra.lst");
    TextFile list;
    ASSERT_TRUE(list.open(program.support.splashList));
    // The key must be queued first, since the splash repeats its passes until it finds one
    // waiting.
    platform.type({' '});
    showSplash(program.console(), program.support);
    int yellow = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            // 0x0E is yellow on black. Rows 3 and 22 belong to the moving banner, so a picture
            // cell there would be written over.
            if (program.screen.attrAt(col, row) == 0x0E) {
                ++yellow;
                EXPECT_NE(row, 3);
                EXPECT_NE(row, 22);
            }
        }
    }
    EXPECT_GT(yellow, 500);
}

TEST(Content, OpeningTextFillsBothWindowsWithoutSpillingOver) {
    FakePlatform platform;
    Program program{platform};
    program.screen.setTextMode(40);
    program.support.openingText = contentFile("kelvra.2");
    showOpeningScreen(program.screen, program.support);
    const Screen& s = program.screen;
    // The ranges are the full widths of the two windows, 26 and 33 cells; one visible character in
    // the first row of each is enough to pass.
    EXPECT_NE(rowText(s, 8, 8, 33), std::string(26, ' '));
    EXPECT_NE(rowText(s, 23, 4, 36), std::string(33, ' '));
    // The margin inside the innermost frame and the frames themselves stay whole.
    EXPECT_EQ(rowText(s, 7, 7, 34), std::string(28, ' '));
    EXPECT_EQ(rowText(s, 19, 7, 34), std::string(28, ' '));
    for (int row = 8; row <= 18; ++row) {
        EXPECT_EQ(s.charAt(7, row), ' ') << row;
        EXPECT_EQ(s.charAt(34, row), ' ') << row;
    }
    EXPECT_EQ(s.charAt(3, 23), 200);
    EXPECT_EQ(s.charAt(38, 23), 188);
    EXPECT_EQ(s.charAt(1, 25), 200);
    EXPECT_EQ(s.charAt(40, 25), 188);
}

TEST(Content, HelpPageFitsItsWindow) {
    TextFile help;
    ASSERT_TRUE(help.open(contentFile("kelvra.hlp")));
    int lines = 0;
    while (!help.eof()) {
        std::string line = help.readLine(80);
        const auto first = line.find_first_not_of(' ');
        const auto last = line.find_last_not_of(' ');
        // Blanks at both ends do not count: "  abc " has first 2 and last 4, giving 3. A line of
        // blanks has no first character and counts as 0.
        const std::size_t length = first == std::string::npos ? 0 : last - first + 1;
        EXPECT_LE(length, 64u) << "line " << lines + 1;
        ++lines;
    }
    EXPECT_GE(lines, 5);
    // The help window has 11 rows, 8 to 18, and drops further lines without a word, so a longer
    // page would lose its end.
    EXPECT_LE(lines, 11);
}

TEST(Content, EverySamplePassageLoads) {
    const std::string dir = contentFile("passages");
    int passages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".TXT") {
            ++passages;
            // The path is copied because replace_extension changes it in place and the directory
            // entry hands out a constant one.
            EXPECT_TRUE(std::filesystem::exists(
                std::filesystem::path(entry.path()).replace_extension(".MIL")))
                << entry.path();
        }
    }
    // Without this floor an empty directory would pass, as the loop above would have checked
    // nothing.
    EXPECT_GE(passages, 3);
    std::ostringstream report;
    EXPECT_EQ(runCheck({dir}, report), 0) << report.str();
    // Not even a remark: every text of the samples fits where it is shown.
    EXPECT_FALSE(std::regex_search(report.str(), std::regex(":[0-9]+: "))) << report.str();
}

}  // namespace
}  // namespace zorvin::test
