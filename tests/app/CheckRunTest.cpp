// zorvin --check as a teacher runs it: the exit code over several files, and a file of stray
// bytes reported in a bounded number of lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

const std::string kContent = ZORVIN_CONTENT_DIR;

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One file that cannot be used makes the whole check fail, wherever it stands among the files.
TEST(CheckCommand, OneRefusedFileFailsTheRunInAnyPlace) {
    Sandbox box;
    const std::string good = kContent + "/passages/GINA.TXT";
    const std::string bad = box.io("BAD.TXT");
    box.write(bad, "a title\r\nno end line\r\n");
    struct Case {
        std::vector<std::string> paths;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{good}, 0},       {{bad}, 1}, {{bad, good}, 1}, {{good, bad}, 1}, {{good, bad, good}, 1},
        {{good, good}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--check"};
        args.insert(args.end(), c.paths.begin(), c.paths.end());
        const RunResult r = runZorvin(box, args);
        std::string names;
        for (const std::string& p : c.paths) {
            names += (p == bad ? "BAD " : "GOOD ");
        }
        EXPECT_EQ(r.exitCode, c.exitCode) << names << "\n" << r.out << r.err;
        // Every file gets its summary, whatever the others' verdicts.
        for (const std::string& p : c.paths) {
            EXPECT_NE(r.out.find(p + (p == bad ? ": cannot be used" : ": loads")),
                      std::string::npos)
                << names << "\n"
                << r.out;
        }
    }
}

// A file read as UTF-8 that is all stray bytes: the first findings and one line that counts
// the rest, never a line per byte.
TEST(CheckCommand, AFloodOfFindingsIsCounted) {
    Sandbox box;
    std::string bytes = "\xd7\x90 t\n";
    for (int line = 0; line < 200; ++line) {
        for (int b = 0x80; b < 0xbf; ++b) {
            bytes += static_cast<char>(b);
        }
        bytes += '\n';
    }
    const std::string path = box.io("BAD.TXT");
    box.write(path, bytes);
    const RunResult r = runZorvin(box, {"--check", "--encoding=utf-8", path});
    EXPECT_EQ(r.exitCode, 1);
    // How it was read, 100 findings, the count of the rest, the refusal, the summary.
    const std::size_t stray = 200 * 63;
    EXPECT_EQ(lineCount(r.out), 104u) << r.out.substr(0, 2000);
    const std::string rest = path + ": note: " + std::to_string(stray - 100) + " more findings (" +
                             std::to_string(stray - 100) +
                             " errors) not listed; the checker lists the first 100 of a file\n";
    EXPECT_NE(r.out.find(rest), std::string::npos) << r.out.substr(r.out.size() - 1000);
    // The reason the drill refuses the file is never among those left out, and the summary
    // counts them all.
    EXPECT_NE(r.out.find(rest + path + ":201: error: the file ends inside the text section"),
              std::string::npos)
        << r.out.substr(r.out.size() - 1000);
    EXPECT_NE(r.out.find(path + ": cannot be used: " + std::to_string(stray + 1) +
                         " errors, 0 warnings\n"),
              std::string::npos)
        << r.out.substr(r.out.size() - 1000);
}

}  // namespace
}  // namespace zorvin::test
