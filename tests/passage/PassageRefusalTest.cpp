// Files that are not usable passages: refused with the line and the reason, never a hang and
// never a half-read passage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passage/PassageFixture.h"
#include "passage/PassageParser.h"

namespace zorvin::test {
namespace {

struct Refused {
    const char* name;
    std::string text;
    int line;
    const char* message;  // a piece of the message
};

std::string manyTextLines(int count) {
    std::vector<std::string> l = {"TITLE"};
    for (int i = 0; i < count; ++i) {
        l.push_back("LINE [1]");
    }
    l.push_back("^^^");
    for (const std::string& b : block(1)) {
        l.push_back(b);
    }
    l.push_back("^^^");
    return passageText(l);
}

std::string manyMarkers(int count) {
    std::vector<std::string> l = {"TITLE"};
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += "1}";
        if (line.size() == 80) {
            l.push_back(line);
            line.clear();
        }
    }
    l.push_back(line + "[1]");
    l.push_back("^^^");
    for (const std::string& b : block(1)) {
        l.push_back(b);
    }
    l.push_back("^^^");
    return passageText(l);
}

std::string manyGaps(int count) {
    std::vector<std::string> l = {"TITLE", "[1]", "^^^"};
    for (int q = 1; q <= count; ++q) {
        for (const std::string& b : block(q)) {
            l.push_back(b);
        }
    }
    l.push_back("^^^");
    return passageText(l);
}

std::vector<Refused> refusedFiles() {
    return {
        {"empty file", "", 1, "no line holds \"^^^\""},
        {"text without end line", passageText({"TITLE", "ONE", "TWO"}), 3, "no line holds \"^^^\""},
        {"nothing after the text", passageText({"TITLE", "[1]", "^^^", "", " "}), 5,
         "no gaps: the file ends after the text section"},
        {"question section without blocks", passageText(withText({"", "^^^", "BYE"})), 5,
         "no gaps: the question section ends"},
        {"first block without its tag", passageText(withText({"A.1", "B.2", "C.3", "^^^"})), 4,
         "tag line of gap 1"},
        {"next block with a wrong tag",
         passageText(withText({"A.1 [1]", "B.2", "C.3", "D.1 [3]", "E.2", "F.3", "^^^"})), 7,
         "tag line of gap 2, holding \"[2]\""},
        {"answer with the wrong label", passageText(withText({"[1]", "A.2", "B.3", "^^^"})), 5,
         "answer 1 of gap 1, which must end with its label \".1\""},
        {"two answers only", passageText(withText({"A.1 [1]", "B.2", "^^^"})), 6,
         "answer 3 of gap 1"},
        {"file ends after the tag line", passageText(withText({"", "[1]", ""})), 6,
         "ends inside the block of gap 1, before its answer 1"},
        {"file ends inside an answer", passageText(withText({"[1]", "A.1", "MORE", "  "})), 7,
         "ends inside answer 1 of gap 1"},
        {"file ends inside the last answer", passageText(withText({"A.1 [1]", "B.2", "C.3"})), 6,
         "ends inside answer 3 of gap 1"},
        {"file ends inside a feedback text",
         passageText(withText({"A.1 [1]", "B.2", "WHY!", "BECAUSE"})), 7,
         "ends inside the feedback text of answer 2 of gap 1"},
        {"255 text lines", manyTextLines(254), 256, "more than 254 lines"},
        {"1000 dictionary words", manyMarkers(1000), 26, "more than 999 dictionary words"},
        {"51 gaps", manyGaps(51), 154, "more than 50 gaps"},
    };
}

TEST(PassageRefusal, EachMalformedFileIsRefusedAtItsLine) {
    for (const Refused& r : refusedFiles()) {
        const ParsedPassage parsed = parseText(r.text);
        EXPECT_FALSE(parsed.passage) << r.name;
        // ASSERT, because the lines below dereference problem; a failure here also leaves the
        // later rows unchecked.
        ASSERT_TRUE(parsed.problem) << r.name;
        EXPECT_EQ(parsed.problem->line, r.line) << r.name << ": " << parsed.problem->message;
        EXPECT_NE(parsed.problem->message.find(r.message), std::string::npos)
            << r.name << ": " << parsed.problem->message;
    }
}

// Each builder gets one less than in the refusal table, so the two tests pin every limit from both
// sides.
TEST(PassageRefusal, TheLimitsThemselvesLoad) {
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c :
         {Case{"254 text lines", manyTextLines(253)},
          Case{"999 dictionary words", manyMarkers(999)}, Case{"50 gaps", manyGaps(50)}}) {
        const ParsedPassage parsed = parseText(c.text);
        ASSERT_TRUE(parsed.passage) << c.name << ": " << parsed.problem->message;
    }
    // Dereferenced unchecked: the ASSERT in the loop has already left the test if one of these
    // texts did not load.
    EXPECT_EQ(parseText(manyTextLines(253)).passage->lineCount, 254);
    EXPECT_EQ(parseText(manyMarkers(999)).passage->markerCount, 999);
    EXPECT_EQ(parseText(manyMarkers(999)).passage->dictMarkers[1000].line, 0);
    EXPECT_EQ(parseText(manyGaps(50)).passage->questionCount, 50);
}

TEST(PassageRefusal, AFileEndingOnATagLineLoadsTheBlocksBeforeItWithAWarning) {
    const ParsedPassage parsed = parseText(passageText(withText({"A.1 [1]", "B.2", "C.3", "[2]"})));
    ASSERT_TRUE(parsed.passage);
    EXPECT_EQ(parsed.passage->questionCount, 1);
    EXPECT_EQ(parsed.passage->closingText(), "");
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_EQ(parsed.warnings[0].line, 7);
    EXPECT_NE(parsed.warnings[0].message.find("without the question section's end line"),
              std::string::npos);
}

TEST(PassageRefusal, ATagLineThatDoesNotEndWithItsBracketIsReportedWhereItIsSwallowed) {
    struct Case {
        std::vector<std::string> questions;
        int line;
        const char* swallowedBy;
    };
    const Case cases[] = {
        {{"A.1 [1]", "B.2", "C.3", "[2] D.1", "E.2", "F.3", "^^^"}, 7, "part of answer 3 of gap 1"},
        {{"A.1 [1]", "B.2", "C.3", "WHY!", "[2] D.1", "E.2", "F.3", "^^^"},
         8,
         "part of the feedback text of answer 3 of gap 1"},
    };
    for (const Case& c : cases) {
        const ParsedPassage parsed = parseText(passageText(withText(c.questions)));
        ASSERT_TRUE(parsed.passage);
        EXPECT_EQ(parsed.passage->questionCount, 1);
        ASSERT_EQ(parsed.warnings.size(), 1u) << c.swallowedBy;
        EXPECT_EQ(parsed.warnings[0].line, c.line);
        EXPECT_NE(parsed.warnings[0].message.find("tag [2]"), std::string::npos);
        EXPECT_NE(parsed.warnings[0].message.find(c.swallowedBy), std::string::npos)
            << parsed.warnings[0].message;
    }
}

}  // namespace
}  // namespace zorvin::test
