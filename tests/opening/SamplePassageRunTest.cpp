// Every sample passage worked through from start to its results board by the built program,
// headless, as a pupil would: the opening sequence, the menu, then answers until the board.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "opening/TempDir.h"
#include "passage/SourceText.h"
#include "text/Cp862.h"
#include "text/Points.h"

namespace zorvin::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The closing text of a passage file: its last line that is not blank, leading blanks off.
std::string closingText(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(bytes);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(' ') != std::string::npos) {
            lines.push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return lines.empty() ? std::string() : lines.back();
}

// A stored text as the dump shows it: code page 862 in UTF-8, each point after its letter.
std::string asDumped(std::string_view stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (pointPairAt(stored, i)) {
            appendUtf8CodePoint(out, pointCodeOf(static_cast<std::uint8_t>(stored[++i])));
        } else {
            appendUtf8(out, static_cast<std::uint8_t>(stored[i]));
        }
    }
    return out;
}

TEST(SamplePassages, EachRunsThroughToItsResultsBoard) {
    const fs::path dir = fs::path(ZORVIN_CONTENT_DIR) / "passages";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".TXT") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 3u);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // In visual order, as the program keeps it (a pointed passage is shipped in reading
        // order).
        const VisualText visual = toVisualText(readFile(dir / names[i]), TextKind::Passage);
        const std::string closing =
            closingText(visual.unchanged ? readFile(dir / names[i]) : visual.text);
        ASSERT_FALSE(closing.empty());

        // Splash, opening text, help page; then the passage's place in the menu. Answers 1, 2
        // and 3 in turn finish every gap whatever the order of the answers, and any of them
        // closes a message box; a snap at every wait catches the results board.
        std::string keys = "Space x x ";
        for (std::size_t d = 0; d < i; ++d) {
            keys += "Down ";
        }
        keys += "Enter ";
        for (int k = 0; k < 40; ++k) {
            keys += "1 snap 2 snap 3 snap ";
        }
        TempDir work;
        const std::string keyFile = work.write("keys", keys);
        const std::string screens = work.file("screens");
        const std::string command =
            "cd '" + work.file("") +
            "' && timeout 60 '" ZORVIN_BINARY "' --display=headless --keys='" + keyFile +
            "' --screen='" + screens + "' '" + dir.string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == 4) << "exit code " << code;
        const std::string dumps = readFile(screens);
        EXPECT_NE(dumps.find(asDumped(closing)), std::string::npos)
            << "the closing text never appeared on the screen";
    }
}

}  // namespace
}  // namespace zorvin::test
