// What the teachers' checker reports: the warnings about passages that load but will not show
// well, and the report and exit code of runCheck.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "passage/Check.h"
#include "passage/PassageFixture.h"
#include "passage/PassageWarnings.h"

namespace zorvin::test {
namespace {

const std::string kWideTitle(45, 'T');
const std::string kNarrowTitle(20, 'T');

std::vector<std::string> passage(const std::string& title, std::vector<std::string> text,
                                 std::vector<std::string> questions,
                                 std::vector<std::string> closing = {}) {
    std::vector<std::string> l = {title};
    l.insert(l.end(), text.begin(), text.end());
    l.push_back("^^^");
    l.insert(l.end(), questions.begin(), questions.end());
    l.push_back("^^^");
    l.insert(l.end(), closing.begin(), closing.end());
    return l;
}

std::vector<PassageNote> warningsOf(const std::vector<std::string>& lines,
                                    const std::string& path = "/nonexistent/P.TXT") {
    const ParsedPassage parsed = parseText(passageText(lines));
    EXPECT_TRUE(parsed.passage) << parsed.problem->message;
    if (!parsed.passage) {
        return {};
    }
    std::vector<PassageNote> all = parsed.warnings;
    for (PassageNote& n : passageWarnings(*parsed.passage, parsed.sources, path)) {
        all.push_back(n);
    }
    return all;
}

TEST(PassageWarnings, WhatWillNotShowWell) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;             // 0: no warning expected
        const char* message;  // a piece of it
    };
    const std::string tagged = "WORDS [1]";
    const Case cases[] = {
        {"clean passage", passage(kWideTitle, {tagged}, block(1), {"BYE"}), 0, ""},
        {"answer of 70 cells with its number",
         passage(kWideTitle, {tagged}, {"[1]", std::string(68, 'a') + ".1", "B.2", "C.3"}), 0, ""},
        {"answer of 71 cells",
         passage(kWideTitle, {tagged}, {"[1]", std::string(69, 'a') + ".1", "B.2", "C.3"}), 5,
         "answer 1 of gap 1 takes 71 cells"},
        {"answer markers take no cell",
         passage(kWideTitle, {tagged}, {"[1]", "|" + std::string(68, 'a') + "~.1", "B.2", "C.3"}),
         0, ""},
        {"40-column answer",
         passage(kNarrowTitle, {std::string(70, ' ') + "W[1]"},
                 {"A.1 [1]", std::string(30, 'b') + ".2", "C.3"}),
         5, "holds 30"},
        {"answer of three lines",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "M1", "M2", "B.2", "C.3"}), 4, "has 3 lines"},
        {"title row of 78 columns", passage(std::string(69, 'T'), {tagged}, block(1)), 0, ""},
        {"title row of 79 columns", passage(std::string(70, 'T'), {tagged}, block(1)), 1,
         "the title is too wide"},
        {"40-column title row",
         passage(std::string(30, 'T'), {std::string(72, ' ') + "[1]"}, block(1)), 1,
         "takes 39 columns"},
        {"closing text of 65", passage(kWideTitle, {tagged}, block(1), {std::string(65, 'z')}), 0,
         ""},
        {"closing text of 66", passage(kWideTitle, {tagged}, block(1), {"", std::string(66, 'z')}),
         9, "closing text takes 66 cells"},
        {"text line of 76 cells", passage(kWideTitle, {std::string(75, 'x') + "[1]x"}, block(1)), 2,
         "fills 76 cells"},
        {"tags and closers take no cell",
         passage(kWideTitle, {std::string(70, 'x') + "[]x[1]"}, block(1)), 0, ""},
        {"40-column line left of the pane", passage(kNarrowTitle, {"  [1]short"}, block(1)), 2,
         "holds 35"},
        {"feedback text too wide",
         passage(kWideTitle, {tagged}, {"A.1 [1]", std::string(67, 'f') + "!", "B.2", "C.3"}), 5,
         "feedback text of answer 1 of gap 1 takes 67"},
        {"question without its tag", passage(kWideTitle, {"  NO TAG"}, block(1)), 4,
         "its tag [1] is not in the text"},
        {"tag without a question", passage(kWideTitle, {"[2] [1]"}, block(1)), 2,
         "has no block for gap 2"},
        {"tags out of order",
         passage(kWideTitle, {"[1] [2]"}, {"A.1 [1]", "B.2", "C.3", "D.1 [2]", "E.2", "F.3"}), 2,
         "comes after [2]"},
        {"dictionary word without its number", passage(kWideTitle, {"[1]", "A {WORD} B"}, block(1)),
         3, "has no entry number"},
    };
    for (const Case& c : cases) {
        const std::vector<PassageNote> notes = warningsOf(c.lines);
        if (c.line == 0) {
            EXPECT_TRUE(notes.empty()) << c.name << ": " << notes.front().message;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u)
            << c.name << ": " << (notes.empty() ? "none" : notes.back().message);
        EXPECT_EQ(notes[0].line, c.line) << c.name;
        EXPECT_NE(notes[0].message.find(c.message), std::string::npos)
            << c.name << ": " << notes[0].message;
    }
}

class CheckRun : public ScratchDir {
  protected:
    int check(const std::vector<std::string>& paths) {
        out_.str("");
        return runCheck(paths, out_);
    }
    std::string output() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

TEST_F(CheckRun, DictionaryNumbersWithoutALineInTheDictionaryFile) {
    const auto lines = passage(kWideTitle, {"[1] {WORD7} {OTHER12} {AGAIN7}"}, block(1));
    const std::string path = write("STORY.TXT", passageText(lines));
    EXPECT_EQ(check({path}), 0);
    EXPECT_NE(output().find(path +
                            ":2: warning: the passage marks 2 dictionary words, but there "
                            "is no dictionary file \"" +
                            dir() + "/STORY.MIL\""),
              std::string::npos)
        << output();

    // A dictionary with the extension in lower case is found, and its lines are matched.
    write("STORY.mil", "{7} SEVEN\r\n{012} NOT TWELVE\r\n");
    EXPECT_EQ(check({path}), 0);
    EXPECT_EQ(output(), path + ":2: warning: dictionary word number 12 has no line in \"" + dir() +
                            "/STORY.mil\" (a line holding \"{12}\")\n" + path +
                            ": loads: 1 gap, 2 text lines, 3 dictionary words, 80 columns, 1 "
                            "warning\n");

    write("STORY.MIL", "{12} TWELVE\r\nSEVEN {7}");
    EXPECT_EQ(check({path}), 0);
    EXPECT_EQ(output(), path +
                            ": loads: 1 gap, 2 text lines, 3 dictionary words, 80 columns, 0 "
                            "warnings\n");
}

TEST_F(CheckRun, ReportsEachFileOfADirectoryAndFailsWhenOneIsRefused) {
    write("A.TXT", passageText(passage(kWideTitle, {"[1]"}, block(1), {"BYE"})));
    write("B.txt", passageText(withText({"A.1 [1]", "B.2", "^^^"})));
    write("NOTES.DOC", "not a passage");
    EXPECT_EQ(check({dir()}), 1);
    const std::string a = dir() + "/A.TXT";
    const std::string b = dir() + "/B.txt";
    EXPECT_EQ(output(),
              a + ": loads: 1 gap, 2 text lines, 0 dictionary words, 80 columns, 0 warnings\n" + b +
                  ":6: error: this line should be answer 3 of gap 1, which must end with "
                  "its label \".3\"\n" +
                  b + ": cannot be used: 1 error, 0 warnings\n");
    EXPECT_EQ(check({a}), 0);
    EXPECT_EQ(check({a, b}), 1);
}

TEST_F(CheckRun, UnreadablePathsAndEmptyDirectoriesFail) {
    const std::string missing = dir() + "/MISSING.TXT";
    EXPECT_EQ(check({missing}), 1);
    EXPECT_EQ(output().rfind(missing + ": error: ", 0), 0u) << output();
    EXPECT_NE(output().find(missing + ": cannot be used"), std::string::npos);
    EXPECT_EQ(check({dir()}), 1);
    EXPECT_NE(output().find("no passage files"), std::string::npos);
}

TEST_F(CheckRun, WritesNoFile) {
    write("A.TXT", passageText(passage(kWideTitle, {"[1] {W1}"}, block(1))));
    check({dir()});
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir())) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"A.TXT"});
}

}  // namespace
}  // namespace zorvin::test
