// Reading the passage file format into the passage model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passage/PassageFixture.h"
#include "passage/PassageParser.h"

namespace zorvin::test {
namespace {

// Records a failure when the text is absent but does not stop, so textOf runs either way. Tests
// that expect an absent text therefore check the field itself with EXPECT_FALSE.
std::string text(const HeapText& t) {
    EXPECT_TRUE(t.has_value());
    return std::string(textOf(t));
}

// Returns a reference into parsed, so the caller must keep the ParsedPassage in a named variable
// for as long as it uses the passage. Calling this on a temporary would leave the reference
// dangling.
const Passage& loaded(const ParsedPassage& parsed) {
    // The streamed operands are evaluated only when the expectation fails, that is, when a problem
    // is present, so a successful parse never dereferences problem here.
    EXPECT_FALSE(parsed.problem) << parsed.problem->line << ": " << parsed.problem->message;
    if (!parsed.passage) {
        // The failure above does not end the test, so the caller still needs a passage to read.
        // The static one outlives the call.
        static const Passage empty;
        return empty;
    }
    return *parsed.passage;
}

// Covers one complete file from title to closing text. Slot 0 of passageLines holds the title,
// slots 1 to lineCount the text section with its end line, and slot lineCount + 1 the closing
// text, here slot 5.
TEST(PassageFormat, WorkedExampleLoadsItemByItem) {
    const std::string title = "A TITLE OF FORTY-FIVE CHARACTERS, FOR 80 COLS";
    ASSERT_EQ(title.size(), 45u);
    const ParsedPassage parsed = parseText(passageText({
        title,
        "",
        std::string(59, ' ') + "P2 []REGION[1] P1",
        std::string(65, ' ') + "A {TERM7} B",
        "^^^",
        "RIGHT.1 [1]",
        "SECOND.2",
        "MORE",
        "WHY!",
        "THIRD.3",
        "^^^",
        "",
        "THANKS",
    }));
    const Passage& p = loaded(parsed);
    EXPECT_EQ(p.screenWidth, 80);
    // A line is filled with blanks to column 76: 45 title characters plus 31. The fill counts
    // leading blanks that are then dropped, so the third line, 59 blanks plus 17 characters, gets
    // none. An empty line stays empty.
    EXPECT_EQ(text(p.passageLines[0]), title + std::string(31, ' '));
    EXPECT_EQ(text(p.passageLines[1]), "");
    EXPECT_EQ(text(p.passageLines[2]), "P2 []REGION[1] P1");
    EXPECT_EQ(text(p.passageLines[3]), "A {TERM7} B");
    EXPECT_EQ(text(p.passageLines[4]), "^^^" + std::string(73, ' '));
    EXPECT_EQ(p.lineCount, 4);
    EXPECT_EQ(p.markerCount, 1);
    // The column is the 1-based position of the closing brace in the stored text, after the
    // leading blanks are gone: in "A {TERM7} B" the brace is character 9.
    EXPECT_EQ(p.dictMarkers[1].column, 9);
    EXPECT_EQ(p.dictMarkers[1].line, 3);
    EXPECT_EQ(p.dictMarkers[2].line, 0);
    EXPECT_EQ(p.questionCount, 1);
    EXPECT_EQ(text(p.answerTexts[1][1]), "RIGHT.");
    // Continuation lines go in front of the labelled line, joined with two blanks and "#". The
    // label digit is dropped but its full stop stays.
    EXPECT_EQ(text(p.answerTexts[1][2]), "MORE  #SECOND.");
    EXPECT_EQ(text(p.answerTexts[1][3]), "THIRD.");
    EXPECT_FALSE(p.feedbackTexts[1][1]);
    EXPECT_EQ(text(p.feedbackTexts[1][2]), "WHY");
    EXPECT_FALSE(p.feedbackTexts[1][3]);
    EXPECT_EQ(text(p.passageLines[5]), "THANKS");
    EXPECT_EQ(p.closingText(), "THANKS");
    EXPECT_TRUE(parsed.warnings.empty());
    EXPECT_EQ(parsed.sources.answerLines[1][2], 7);
    EXPECT_EQ(parsed.sources.feedbackLines[1][2], 9);
    EXPECT_EQ(parsed.sources.closingLine, 13);
}

TEST(PassageFormat, TitleLengthChoosesTheScreenWidth) {
    struct Case {
        std::size_t length;
        int width;
    };
    // Both sides of each limit: 40 characters still give the narrow screen and 41 the wide one. An
    // empty title is accepted and counts as narrow.
    for (const Case c : {Case{0, 40}, Case{40, 40}, Case{41, 80}, Case{80, 80}}) {
        std::vector<std::string> lines = withText(block(1));
        lines[0] = std::string(c.length, 'T');
        lines.push_back("^^^");
        const ParsedPassage parsed1 = parseText(passageText(lines));
        const Passage& p = loaded(parsed1);
        EXPECT_EQ(p.screenWidth, c.width) << c.length;
    }
}

TEST(PassageFormat, LineEndsOfEveryKindAndTheEndOfTextCode) {
    const std::vector<std::string> lines = withText(block(1));
    for (const std::string ending : {"\r\n", "\n", "\r"}) {
        // The end-of-text code follows BYE directly, so the last line has to be kept without a
        // line end, and nothing after the code may reach the closing text.
        const std::string bytes = passageText(lines, ending) + "^^^" + ending + "BYE" +
                                  std::string(1, '\x1A') + "NOT READ" + ending;
        const ParsedPassage parsed = parseText(bytes);
        const Passage& p = loaded(parsed);
        EXPECT_EQ(p.lineCount, 2);
        EXPECT_EQ(p.questionCount, 1);
        EXPECT_EQ(text(p.answerTexts[1][3]), "THIRD1.");
        EXPECT_EQ(p.closingText(), "BYE");
    }
}

TEST(PassageFormat, TextLinesKeepTheirLayoutUpToColumn80) {
    // Exactly 80 characters with the indent, so it is neither cut nor reported. Only the
    // 84-character line after it gives a warning.
    const std::string eighty = std::string(4, ' ') + std::string(76, 'x');
    const std::string longer = std::string(80, 'y') + "LOST";
    const ParsedPassage parsed = parseText(passageText({
        "TITLE",
        eighty,
        longer,
        "  short",
        "END ^^^ OF TEXT",
        "RIGHT.1 [1]",
        "A.2",
        "B.3",
        "^^^",
    }));
    const Passage& p = loaded(parsed);
    EXPECT_EQ(text(p.passageLines[1]), std::string(76, 'x'));
    EXPECT_EQ(text(p.passageLines[2]), std::string(80, 'y'));
    // The two leading blanks count towards the fill: 2 + 5 + 69 makes 76, although the stored text
    // has only 74 characters.
    EXPECT_EQ(text(p.passageLines[3]), "short" + std::string(69, ' '));
    // "^^^" with other text ends the section and is kept whole.
    EXPECT_EQ(text(p.passageLines[4]), "END ^^^ OF TEXT" + std::string(61, ' '));
    EXPECT_EQ(p.lineCount, 4);
    EXPECT_EQ(text(p.passageLines[0]), "TITLE" + std::string(71, ' '));
    // The five-character title alone sets the width. Neither the 80-character text lines nor the
    // fill to column 76 changes it.
    EXPECT_EQ(p.screenWidth, 40);
    ASSERT_EQ(parsed.warnings.size(), 1u);
    EXPECT_EQ(parsed.warnings[0].line, 3);
    EXPECT_NE(parsed.warnings[0].message.find("longer than 80"), std::string::npos);
}

TEST(PassageFormat, DictionaryMarkersInReadingOrder) {
    const ParsedPassage parsed = parseText(passageText({
        "TITLE",
        "{FIRST12} TEXT {SECOND3}",
        "NO WORDS",
        "{THIRD4}",
        "^^^ {NOT5}",
        "RIGHT.1 [1]",
        "A.2",
        "B.3",
        "^^^",
    }));
    const Passage& p = loaded(parsed);
    // Stops the test on a wrong count, because the checks below index the markers one by one up to
    // the empty entry in slot 5.
    ASSERT_EQ(p.markerCount, 4);
    // The word further right on the screen (later in storage) comes first.
    EXPECT_EQ(p.dictMarkers[1].line, 1);
    EXPECT_EQ(p.dictMarkers[1].column, 24);
    EXPECT_EQ(p.dictMarkers[2].line, 1);
    EXPECT_EQ(p.dictMarkers[2].column, 9);
    EXPECT_EQ(p.dictMarkers[3].line, 3);
    EXPECT_EQ(p.dictMarkers[3].column, 8);
    // The end line is a text line too, and its words count.
    EXPECT_EQ(p.dictMarkers[4].line, 4);
    EXPECT_EQ(p.dictMarkers[5].line, 0);
}

TEST(PassageFormat, JoinedAnswersAndFeedbackTexts) {
    const ParsedPassage parsed = parseText(passageText(withText({
        "[1]",
        "",
        "   F.1",
        "C1",
        "   C2",
        "G!",
        "",
        "C",
        "SECOND.2",
        "NOTE!",
        "LINE ENDING IN !",
        "THIRD.3",
        "!",
        "^^^",
    })));
    const Passage& p = loaded(parsed);
    // A tag line holding only the tag is dropped; answer 1 is the next filled line.
    EXPECT_EQ(text(p.answerTexts[1][1]), "C2  #C1  #F.");
    // Feedback texts are also joined last line first, but with a bare "#". The blank line between
    // G and C adds no part of its own.
    EXPECT_EQ(text(p.feedbackTexts[1][1]), "C#G");
    EXPECT_EQ(text(p.answerTexts[1][2]), "SECOND.");
    // Inside a feedback text a line ending with "!" is an ordinary line.
    EXPECT_EQ(text(p.feedbackTexts[1][2]), "LINE ENDING IN !#NOTE");
    EXPECT_EQ(text(p.answerTexts[1][3]), "THIRD.");
    // An empty feedback text is present, not absent.
    EXPECT_EQ(text(p.feedbackTexts[1][3]), "");
    EXPECT_EQ(p.closingText(), "");
    EXPECT_TRUE(p.passageLines[2].has_value());
}

TEST(PassageFormat, JoinedTextsKeepTheirFirst80Characters) {
    const std::string first = std::string(68, 'a') + ".1";  // 70 characters with the label
    const std::string more(30, 'c');
    const ParsedPassage parsed =
        parseText(passageText(withText({"[1]", first, more, "B.2", "C.3", "^^^", "L1"})));
    const Passage& p = loaded(parsed);
    // 30 characters, the 3-character joint and 69 from the labelled line make 102. The cut at 80
    // comes after joining, so it removes the tail of the labelled line, which comes first in the
    // file, and keeps all of the continuation.
    const std::string joined = more + "  #" + std::string(68, 'a') + ".";
    EXPECT_EQ(text(p.answerTexts[1][1]), joined.substr(0, 80));
    ASSERT_EQ(parsed.warnings.size(), 1u);
    // The warning names the labelled line, fifth in the file after three text section lines and
    // the tag line, not the continuation that made the text too long.
    EXPECT_EQ(parsed.warnings[0].line, 5);
    EXPECT_NE(parsed.warnings[0].message.find("answer 1 of gap 1"), std::string::npos);
}

TEST(PassageFormat, TwoDigitGapNumbers) {
    std::vector<std::string> lines = {"TITLE"};
    std::string tagged;
    // Tags run from 12 down to 1, so gap 1 stands at the right end of the line. The whole line
    // takes 63 characters and stays within the 80 that are kept.
    for (int q = 12; q >= 1; --q) {
        tagged += "W[" + std::to_string(q) + "] ";
    }
    lines.push_back(tagged);
    lines.push_back("^^^");
    for (int q = 1; q <= 12; ++q) {
        for (const std::string& l : block(q)) {
            lines.push_back(l);
        }
        // A blank line after each block must not become part of answer 3; the check on THIRD12.
        // below would show it.
        lines.push_back("");
    }
    lines.push_back("^^^");
    const ParsedPassage parsed = parseText(passageText(lines));
    const Passage& p = loaded(parsed);
    EXPECT_EQ(p.questionCount, 12);
    // Gaps 1, 10 and 12 share their first digit, so reading only one digit of a tag would mix up
    // their answers.
    EXPECT_EQ(text(p.answerTexts[1][1]), "RIGHT1.");
    EXPECT_EQ(text(p.answerTexts[10][1]), "RIGHT10.");
    EXPECT_EQ(text(p.answerTexts[12][1]), "RIGHT12.");
    EXPECT_EQ(text(p.answerTexts[12][3]), "THIRD12.");
}

TEST(PassageFormat, ClosingTextVariants) {
    struct Case {
        const char* name;
        std::vector<std::string> closing;
        std::string expected;
        // True when the joined closing text exceeds 80 characters and exactly one warning is
        // expected; otherwise there must be none.
        bool cutWarning;
    };
    const std::string seventy(70, 'x');
    // Closing lines are joined in file order with " #", unlike answers and feedback. In the last
    // case 70 + 2 + 16 makes 88 characters, so the text ends after "01234567".
    const Case cases[] = {
        {"two lines", {"", "L1", "   ", "  L2"}, "L1 #L2", false},
        {"none", {}, "", false},
        {"blank lines only", {"", "   ", ""}, "", false},
        // Blank lines at the end of the file add no empty last line.
        {"trailing blank lines", {"THANKS", "", "  "}, "THANKS", false},
        {"cut at 80",
         {seventy, "0123456789ABCDEF"},
         (seventy + " #0123456789ABCDEF").substr(0, 80),
         true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> q = block(1);
        q.push_back("^^^");
        q.insert(q.end(), c.closing.begin(), c.closing.end());
        const ParsedPassage parsed = parseText(passageText(withText(q)));
        const Passage& p = loaded(parsed);
        // The closing slot must be present even when the text is empty, so presence is checked
        // apart from the content.
        EXPECT_TRUE(p.passageLines[static_cast<std::size_t>(p.lineCount + 1)].has_value())
            << c.name;
        EXPECT_EQ(p.closingText(), c.expected) << c.name;
        EXPECT_EQ(parsed.warnings.size(), c.cutWarning ? 1u : 0u) << c.name;
    }
    // The file ends right after the question section's end line, without a line end.
    std::string bytes = passageText(withText(block(1))) + "^^^";
    const ParsedPassage parsed2 = parseText(bytes);
    const Passage& p = loaded(parsed2);
    EXPECT_TRUE(p.passageLines[3].has_value());
    EXPECT_EQ(p.closingText(), "");
}

TEST(PassageFormat, SingleLineTextSection) {
    std::vector<std::string> lines = {"TITLE", "^^^"};
    for (const std::string& l : block(1)) {
        lines.push_back(l);
    }
    lines.push_back("^^^");
    lines.push_back("BYE");
    const ParsedPassage parsed3 = parseText(passageText(lines));
    const Passage& p = loaded(parsed3);
    EXPECT_EQ(p.lineCount, 1);
    EXPECT_EQ(p.markerCount, 0);
    EXPECT_EQ(p.dictMarkers[1].line, 0);
    EXPECT_EQ(text(p.passageLines[2]), "BYE");
}

TEST(PassageFormat, StopLinesOfAnswersAndFeedback) {
    // A feedback text is stopped by the next label, not by a line ending with "!"; answer 3
    // is stopped by the next block's tag line, which carries answer 1 of gap 2.
    std::vector<std::string> q = {"[1]",   "A.1",          "WHY!", "MORE!", "B.2", "C.3",
                                  "ALSO!", "RIGHT2.1 [2]", "X.2",  "Y.3",   "^^^", "END"};
    std::vector<std::string> lines = {"TITLE", "[2] [1]", "^^^"};
    lines.insert(lines.end(), q.begin(), q.end());
    const ParsedPassage parsed = parseText(passageText(lines));
    const Passage& p = loaded(parsed);
    EXPECT_EQ(p.questionCount, 2);
    // Only the "!" of the line that opens the feedback is removed. MORE! keeps its own because it
    // is an ordinary line by then.
    EXPECT_EQ(text(p.feedbackTexts[1][1]), "MORE!#WHY");
    EXPECT_EQ(text(p.feedbackTexts[1][3]), "ALSO");
    EXPECT_EQ(text(p.answerTexts[2][1]), "RIGHT2.");
    EXPECT_EQ(p.closingText(), "END");
}

}  // namespace
}  // namespace zorvin::test
