// What the teachers' checker reports: the warnings about passages that load but will not show
// well, and the report and exit code of runCheck.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sstream>
#include <string>
#include <vector>

#include "passage/Check.h"
#include "passage/PassageFixture.h"
#include "passage/PassageWarnings.h"
#include "support/FaultyCalls.h"

namespace zorvin::test {
namespace {

// The title decides the screen a passage is measured for: 45 letters give an 80-column passage, 20
// a 40-column one, and the limits for answers, titles and text lines follow from that.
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

// Text lines, set against the pane's right edge, of which the first opens the region of gap 1
// and the last, with closed, ends it.
std::vector<std::string> region(int lines, bool closed) {
    const std::string right(60, ' ');
    // In visual order a line is read from its right end, so the tag at the end of this line comes
    // before WORDS and the region takes in WORDS.
    std::vector<std::string> text = {right + "WORDS [1]"};
    while (static_cast<int>(text.size()) < lines - 1) {
        text.push_back(right + "MORE");
    }
    // Read from the right, LAST still belongs to the region, "[]" ends it, and AFTER stands
    // outside. Without the closer the region has no end of its own.
    text.push_back(right + (closed ? "AFTER []LAST" : "LAST"));
    return text;
}

// Gives the warnings found while parsing, followed by those that passageWarnings adds. The default
// path lies in a directory that does not exist, so no dictionary file can stand beside the
// passage.
std::vector<PassageNote> warningsOf(const std::vector<std::string>& lines,
                                    const std::string& path = "/nonexistent/P.TXT") {
    const std::string text = passageText(lines);
    const ParsedPassage parsed = parseText(text);
    // The streamed part is evaluated only when the check fails, so problem is read only when there
    // is no passage. The test is then marked as failed and the empty result lets the caller go on.
    EXPECT_TRUE(parsed.passage) << parsed.problem->message;
    if (!parsed.passage) {
        return {};
    }
    std::vector<PassageNote> all = parsed.warnings;
    for (PassageNote& n : passageWarnings(*parsed.passage, parsed.sources, path, text)) {
        all.push_back(n);
    }
    return all;
}

// Most limits are tried in pairs, the widest text that still fits and one cell more, so that a
// limit moved by one in either direction fails a case.
TEST(PassageWarnings, WhatWillNotShowWell) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int line;             // 0: no warning expected
        const char* message;  // a piece of it ("\n": its end)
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
        // At the line whose row the window draws over the second.
        {"answer of three lines",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "M1", "M2", "B.2", "C.3"}), 6, "has 3 lines"},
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
         passage(kWideTitle, {tagged}, {"A.1 [1]", "B.2", std::string(67, 'f') + "!", "C.3"}), 6,
         "feedback text of answer 2 of gap 1 takes 67"},
        {"question without its tag", passage(kWideTitle, {"  NO TAG"}, block(1)), 4,
         "its tag [1] is not in the text"},
        {"tag without a question", passage(kWideTitle, {"[2] [1]"}, block(1)), 2,
         "has no block for gap 2"},
        {"tags out of order",
         passage(kWideTitle, {"[1] [2]"}, {"A.1 [1]", "B.2", "C.3", "D.1 [2]", "E.2", "F.3"}), 2,
         "comes after [2]"},
        // Answers and feedback texts shaped unlike what the windows show.
        {"a forgotten \"!\" after the last answer",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "B.2", "C.3", "HINT"}), 7,
         "this line is read as a second row of answer 3 of gap 1 and shown in its answer window, "
         "while answers 1 and 2 have one row each and the gap has no feedback text; if it is "
         "meant as the feedback text of answer 3 of gap 1, end it with \"!\""},
        {"a forgotten \"!\" in a gap with feedback",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "B.2", "WHY!", "C.3", "HINT"}), 8,
         "while answers 1 and 2 have one row each; if it is meant"},
        {"answers of two rows each",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "A2", "B.2", "B2", "C.3", "C2"}), 0, ""},
        {"a second row with a feedback text of its own",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "B.2", "C.3", "C2", "WHY!"}), 0, ""},
        {"a third row made by \"#\"",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "X#Y", "B.2", "C.3"}), 5,
         "answer 1 of gap 1 has 3 lines, and an answer window shows two: its rows from this line "
         "on are drawn over the second; if line 5 begins the feedback text"},
        {"feedback for the right answer",
         passage(kWideTitle, {tagged}, {"A.1 [1]", "WHY!", "B.2", "C.3"}), 5,
         "the feedback text of answer 1 of gap 1 is never shown"},
        // Regions as long as the pane and longer.
        {"a region of 13 lines", passage(kWideTitle, region(13, true), block(1)), 0, ""},
        {"a region of 14 lines", passage(kWideTitle, region(14, true), block(1)), 2,
         "the region of gap 1 runs over 14 lines, from line 2 to line 15, and the passage pane "
         "shows 13\n"},
        {"a region that nothing ends", passage(kWideTitle, region(14, false), block(1)), 2,
         "shows 13; no \"[]\" ends it, so it runs on to the end of the text"},
        {"dictionary word without its number",
         passage(kWideTitle, {"[]R[1]", "A {WORD} B"}, block(1)), 3, "has no entry number"},
    };
    // A case passes with exactly one warning, or with none when its line is 0, so a second warning
    // set off by the same mistake fails it too.
    for (const Case& c : cases) {
        const std::vector<PassageNote> notes = warningsOf(c.lines);
        if (c.line == 0) {
            // notes.front() is evaluated only when the check fails, that is, when there is a
            // warning to show.
            EXPECT_TRUE(notes.empty()) << c.name << ": " << notes.front().message;
            continue;
        }
        // ASSERT rather than EXPECT, because the checks below index notes[0]; it ends the whole
        // test, so the cases after a failing one are not run. The failure text allows for an empty
        // list, since none is as wrong a number here as two.
        ASSERT_EQ(notes.size(), 1u)
            << c.name << ": " << (notes.empty() ? "none" : notes.back().message);
        EXPECT_EQ(notes[0].line, c.line) << c.name;
        // The added line break lets a piece that ends in "\n" match only at the end of the
        // message: "shows 13\n" for the closed region of 14 lines proves that the remark about a
        // region without an end is not added.
        EXPECT_NE((notes[0].message + "\n").find(c.message), std::string::npos)
            << c.name << ": " << notes[0].message;
    }
}

// Runs the checker on real files in a scratch directory and keeps its report, so that a test can
// compare both the exit code and the text.
class CheckRun : public ScratchDir {
  protected:
    int check(const std::vector<std::string>& paths,
              std::optional<TextEncoding> stated = std::nullopt) {
        // Empties the report first, so output() holds the last run only; without this, a search
        // for a text that must not appear would also find that of earlier runs.
        out_.str("");
        return runCheck(paths, out_, stated);
    }
    std::string output() const { return out_.str(); }

  private:
    std::ostringstream out_;
};

TEST_F(CheckRun, DictionaryNumbersWithoutALineInTheDictionaryFile) {
    const auto lines = passage(kWideTitle, {"[1] {WORD7} {OTHER12} {AGAIN7}"}, block(1));
    const std::string path = write("STORY.TXT", passageText(lines));
    // Warnings alone leave the exit code at 0; it is 1 when a passage cannot be used.
    EXPECT_EQ(check({path}), 0);
    // Three marked words but two numbers, since 7 is marked twice.
    EXPECT_NE(output().find(path +
                            ":2: warning: the passage marks 3 dictionary words (2 entry numbers), "
                            "but there is no dictionary file \"" +
                            dir() + "/STORY.MIL\""),
              std::string::npos)
        << output();
    // The warning counts words as the summary does, and a single one without a plural.
    const std::string one =
        write("ONE.TXT", passageText(passage(kWideTitle, {"[1] {WORD7}"}, block(1))));
    check({one});
    EXPECT_NE(output().find("marks 1 dictionary word, but"), std::string::npos) << output();
    const std::string unnumbered =
        write("BARE.TXT", passageText(passage(kWideTitle, {"[1] {} {x} {WORD7}"}, block(1))));
    // {} and {x} carry no number yet count as words, so three words come with a single entry
    // number.
    check({unnumbered});
    EXPECT_NE(output().find("marks 3 dictionary words (1 entry number), but"), std::string::npos)
        << output();
    EXPECT_NE(output().find("3 dictionary words, 80 columns"), std::string::npos) << output();

    // A dictionary with the extension in lower case is found, and its lines are matched.
    write("STORY.mil", "{7} SEVEN\r\n{012} NOT TWELVE\r\n");
    // Word 7 now has its line. Word 12 still has none, because the number is looked for as the
    // text "{12}" and the dictionary writes "{012}".
    EXPECT_EQ(check({path}), 0);
    const std::string ascii =
        path + ": encoding: ASCII only, read as code page 862, visual order\n";
    EXPECT_EQ(output(), ascii + path + ":2: warning: dictionary word number 12 has no line in \"" +
                            dir() + "/STORY.mil\" (a line holding \"{12}\")\n" + path +
                            ": loads, but 1 thing looks wrong to pupils: 1 gap, 2 text lines, 3 "
                            "dictionary words, 80 columns\n");

    // STORY.mil is still there, and with it word 12 would be warned about again; the clean report
    // below shows that STORY.MIL is the one used when both exist. Its second line has the number
    // at the end and no line end after it, and still counts.
    write("STORY.MIL", "{12} TWELVE\r\nSEVEN {7}");
    EXPECT_EQ(check({path}), 0);
    EXPECT_EQ(output(), ascii + path +
                            ": loads and shows well: 1 gap, 2 text lines, 3 dictionary words, 80 "
                            "columns\n");
}

TEST_F(CheckRun, ReportsEachFileOfADirectoryAndFailsWhenOneIsRefused) {
    write("A.TXT", passageText(passage(kWideTitle, {"[1]"}, block(1), {"BYE"})));
    write("B.txt", passageText(withText({"A.1 [1]", "B.2", "^^^"})));
    write("NOTES.DOC", "not a passage");
    // NOTES.DOC does not appear in the report at all: a directory stands for its passage files
    // only.
    EXPECT_EQ(check({dir()}), 1);
    const std::string a = dir() + "/A.TXT";
    const std::string b = dir() + "/B.txt";
    const std::string ascii = ": encoding: ASCII only, read as code page 862, visual order\n";
    // The whole output is compared, so the order is fixed too: files in name order, and for each
    // the encoding, then its findings, then the verdict.
    EXPECT_EQ(output(),
              a + ascii + a +
                  ": loads and shows well: 1 gap, 2 text lines, 0 dictionary words, 80 columns\n" +
                  b + ascii + b +
                  ":6: error: this line should be answer 3 of gap 1, which must end with "
                  "its label \".3\"\n" +
                  b + ": cannot be used: 1 error, 0 warnings\n");
    // One refused file fails the check wherever it stands.
    EXPECT_EQ(check({a}), 0);
    // The refused file is tried last, first and in the middle: a good file checked after it must
    // not set the exit code back to 0. A file named twice is no error.
    EXPECT_EQ(check({a, b}), 1);
    EXPECT_EQ(check({b, a}), 1);
    EXPECT_EQ(check({a, b, a}), 1);
    EXPECT_EQ(check({a, a}), 0);
}

// Each message of the checker at the line where the mistake is, with its likely cause.
TEST_F(CheckRun, MessagesPointAtTheLineOfTheMistake) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // "LINE[:COLUMN]: kind: part of the message"
    };
    // A title of 45 letters again, which makes the code page 862 cases below 80-column passages.
    const std::string t = std::string(45, 'T');
    const std::vector<Case> cases = {
        {"no end line before the questions",
         passageText({t, "WORDS []REGION[1]", "MORE", "[1]", "A.1", "B.2", "C.3", "^^^"}),
         ":4: error: no text end line \"^^^\" before the first tag line [1] at line 4"},
        {"no end line before the questions, a closing text after them",
         passageText({t, "WORDS []REGION[1]", "MORE", "[1]", "A.1", "B.2", "C.3", "^^^", "BYE"}),
         ":4: error: no text end line \"^^^\" before the first tag line [1] at line 4"},
        {"reading order: no end line before the questions, a closing text after them",
         "כותרת\n[1]מילה[]\n[1] 1. א\n2. ב\n3. ג\n^^^\nכל הכבוד\n",
         ":3: error: no text end line \"^^^\" before the first tag line [1] at line 3"},
        {"the question section begins with another line",
         passageText({t, "[]R[1]", "^^^", "A.1", "B.2", "C.3", "^^^"}),
         ":4: error: the question section must begin with the tag line of gap 1"},
        {"answer 2 without its label",
         passageText({t, "[]R[1]", "^^^", "[1]", "A.1", "B", "C.3", "^^^"}),
         ":6: error: answer 2 of gap 1 has no label: this line is read as part of answer 1 of "
         "gap 1; if it begins answer 2 of gap 1, it must end with its label \".2\""},
        {"blanks after a label",
         passageText({t, "[]R[1]", "^^^", "[1]", "A.1", "B.2  ", "C.3", "^^^"}),
         ":6: error: this line is answer 2 of gap 1, but blanks stand after its label"},
        {"reading order: answer 3 without its label",
         "כותרת\n[1]מילה[]\n^^^\n[1]\n1. א\n2. ב\nג\n^^^\n",
         ":7: error: answer 3 of gap 1 has no label: this line is read as part of answer 2 of "
         "gap 1; if it begins answer 3 of gap 1, it must begin with its label \"3.\""},
        {"a character without a screen form",
         "כותרת\n[1]מי\u0591לה[]\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2:6: error: the Hebrew accent U+0591 cannot be shown"},
        {"a point on no letter", "כותרת\n[1]\u05B8מילה[]\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2:4: warning: the Hebrew point U+05B8 stands on no letter"},
        {"a shin dot on another letter", "כותרת\n[1]מ\u05C1ילה[]\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2:5: warning: the shin dot U+05C1 stands on a letter other than shin"},
        {"reading order: a dictionary word without its number",
         "כותרת\n[1]א[] {מילה}\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2: warning: a dictionary word has no entry number: digits must stand right after its "
         "\"{\""},
        {"reading order: a feedback line without its \"!\"",
         "כותרת\n[1]מילה[]\n^^^\n[1] 1. א\n2. ב\n3. ג\nכי כך\n^^^\n",
         ":7: warning: this line is read as a second row of answer 3 of gap 1 and shown in its "
         "answer window, while answers 1 and 2 have one row each and the gap has no feedback "
         "text; if it is meant as the feedback text of answer 3 of gap 1, begin it with \"!\""},
        {"a mark inside a Latin run", "כותרת\nabc [1]def\n[]מילה\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2:5: warning: the text that \"[1]\" marks does not stand in one piece"},
        {"a text line too wide for the pane",
         passageText({t, std::string(75, 'x') + "[1]x", "^^^", "A.1 [1]", "B.2", "C.3", "^^^"}),
         ":2: warning: the text line fills 76 cells (from its first non-blank character to column "
         "76, markers left out), and the passage pane of an 80-column passage holds 75"},
        {"reading order: a text line too wide for the pane, in the teacher's own terms",
         "כותרת\n[1]" + std::string(36, 'x') + "[]\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n",
         ":2: warning: the text line is 36 characters wide, markers left out; the passage pane of "
         "a 40-column passage shows 35\n"},
        {"a byte order mark before code page 862",
         "\xEF\xBB\xBF" +
             passageText({"\x99\x8C\x85\x8D", "[]R[1]", "^^^", "A.1 [1]", "B.2", "C.3", "^^^"}),
         ":1:1: warning: the file begins with a UTF-8 byte order mark, but the rest is not UTF-8"},
    };
    for (const Case& c : cases) {
        const std::string path = write("P.TXT", c.text);
        // The exit code is left alone, since the table mixes errors, which refuse the file, with
        // warnings, which do not.
        check({path});
        // expected begins with a colon and a line number, so joined to the path it matches only a
        // finding reported at that place.
        EXPECT_NE(output().find(path + c.expected), std::string::npos) << c.name << ":\n"
                                                                       << output();
    }
}

// Widths are letters: a pointed title and text line as wide as a 40-column screen allows load
// and show well, their points counting for nothing.
TEST_F(CheckRun, APointedPassageIsMeasuredByItsLetters) {
    std::string title;
    std::string line;
    for (int i = 0; i < 35; ++i) {
        // The title stops at 29 letters, one fewer than the 30 that are already too wide for 40
        // columns, while the line goes on to 35, all that the pane holds. With their points they
        // are 58 and 105 characters, so counting the points would bring a warning or another
        // screen width.
        title += i < 29 ? "\u05D1\u05B8" : "";
        line += "\u05E9\u05C1\u05B8";
    }
    const std::string path =
        write("P.TXT", title + "\n[1]" + line + "[]\n^^^\n[1] 1. א\u05B8\n2. ב\n3. ג\n^^^\n");
    EXPECT_EQ(check({path}), 0);
    EXPECT_NE(output().find(path + ": loads and shows well: 1 gap, 2 text lines, 0 dictionary "
                                   "words, 40 columns"),
              std::string::npos)
        << output();
}

TEST_F(CheckRun, ADictionaryInReadingOrderIsReadAndItsUnshowableCharactersNamed) {
    const std::string path =
        write("D.TXT", "כותרת\n{7מילה} [1]א[]\n^^^\n[1] 1. א\n2. ב\n3. ג\n^^^\n");
    write("D.MIL", "{7} מילה - הסבר\n{8} ש\u0591\n");
    EXPECT_EQ(check({path}), 0);
    EXPECT_NE(output().find(path + ":2: warning: in the dictionary \"" + dir() +
                            "/D.MIL\", line 2 column 6: the Hebrew accent"),
              std::string::npos)
        << output();
    // The line of word 7 must be found although both files are in reading order.
    EXPECT_EQ(output().find("has no line"), std::string::npos) << output();
}

// A dictionary named on its own is read as the lookup reads it, not as a passage.
TEST_F(CheckRun, ADictionaryNamedOnItsOwnIsCheckedAsADictionary) {
    // Expected in the report of a good dictionary and of a bad one alike, between the encoding and
    // the findings.
    const std::string note =
        ": note: read as a dictionary; whether each dictionary word of its passage has a line "
        "here is checked with the passage\n";
    const std::string good = write("GOOD.mil", "{7} SEVEN\r\n{8} {9} EIGHT OR NINE\r\n");
    EXPECT_EQ(check({good}), 0);
    // The second line holds two entry numbers, so 2 lines give 3 numbers.
    EXPECT_EQ(output(), good + ": encoding: ASCII only, read as code page 862, visual order\n" +
                            good + note + good +
                            ": loads and shows well: a dictionary of 3 entry numbers, 2 lines\n");

    // Reading order: an unshowable character at its column, an entry number an earlier line
    // hides, a line longer than the lookup keeps with an entry number in the part it drops.
    const std::string bad = write(
        "BAD.MIL", "{7} מילה - הסבר\n{8} ש\u0591\n{7} שוב\n" + std::string(300, 'x') + "{9}\n");
    EXPECT_EQ(check({bad}), 0);
    EXPECT_EQ(output(),
              bad + ": encoding: UTF-8, reading order\n" + bad + note + bad +
                  ":2:6: warning: the Hebrew accent U+0591 cannot be shown on the screen; "
                  "write the text without accents (vowel points are shown)\n" +
                  bad +
                  ":3: warning: entry number 7 is on line 1 already, and the lookup shows that "
                  "line, never this one\n" +
                  bad +
                  ":4: warning: the line is 303 characters long, and the lookup keeps 255 of "
                  "them; entry numbers in the rest are never found: 9\n" +
                  bad +
                  ": loads, but 3 things look wrong to pupils: a dictionary of 2 entry numbers, "
                  "4 lines\n");
    // No message about the parts of a passage may turn up for a dictionary.
    EXPECT_EQ(output().find("text section"), std::string::npos);

    // Neither pair of braces gives a number, because digits must follow the "{" at once, and in
    // {x7} a letter stands between.
    const std::string none = write("NONE.MIL", "{} {x7} words only\r\n");
    EXPECT_EQ(check({none}), 0);
    EXPECT_NE(output().find(none + ": warning: no line holds an entry number such as \"{1}\""),
              std::string::npos)
        << output();
    EXPECT_EQ(check({dir() + "/MISSING.MIL"}), 1);
    EXPECT_NE(output().find("MISSING.MIL: cannot be used: it cannot be read"), std::string::npos);

    // A directory's dictionaries are checked with their passages, never on their own.
    EXPECT_EQ(check({dir()}), 1);
    EXPECT_NE(output().find("no passage files"), std::string::npos) << output();
}

TEST_F(CheckRun, ReportsTheEncodingLineEndsAndWhetherPupilsSeeItRight) {
    const std::string utf8 = "כותרת\r\n[1]מילה[]\n^^^\r\n[1] 1. א\r\n2. ב\r\n3. ג\r\n^^^\r\n";
    const std::string path = write("U.TXT", "\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(check({path}), 0);
    EXPECT_EQ(output(),
              path + ": encoding: UTF-8, reading order, with a byte order mark\n" + path +
                  ": note: the line ends are mixed: 6 CR LF, 1 LF alone (the first after line "
                  "2)\n" +
                  path +
                  ": loads and shows well: 1 gap, 2 text lines, 0 dictionary words, 40 "
                  "columns\n");

    // Too wide a title: it loads, but pupils see it cut.
    write("U.TXT", std::string(70, 'T') + "\n" + utf8.substr(utf8.find("[1]")));
    // The 70 letters make a title row of 79 columns on an 80-column screen, one more than fits.
    // The rest of the file is taken over from its first "[1]", the start of the text line.
    EXPECT_EQ(check({path}), 0);
    EXPECT_NE(output().find(": loads, but 1 thing looks wrong to pupils"), std::string::npos)
        << output();

    // Windows-1255, and the same bytes stated to be code page 862.
    const std::string windows =
        "\xF9\xEC\xE5\xED\r\n[1]\xF9[]\r\n^^^\r\n[1] 1. \xE0\r\n2. "
        "\xE1\r\n3. \xE2\r\n^^^\r\n";
    write("U.TXT", windows);
    EXPECT_EQ(check({path}), 0);
    EXPECT_NE(output().find(": encoding: Windows-1255, reading order\n"), std::string::npos)
        << output();
    // A stated encoding takes the place of the detected one, and the report says so. The same
    // bytes are then refused: their labels stand at the start of the lines, where visual order
    // wants them at the end.
    EXPECT_EQ(check({path}, TextEncoding::Cp862), 1);
    EXPECT_NE(output().find(": encoding: code page 862, visual order, as stated"),
              std::string::npos)
        << output();
}

TEST_F(CheckRun, UnreadablePathsAndEmptyDirectoriesFail) {
    const std::string missing = dir() + "/MISSING.TXT";
    EXPECT_EQ(check({missing}), 1);
    // rfind with position 0 matches only at the very start, so the error must be the first thing
    // reported.
    EXPECT_EQ(output().rfind(missing + ": error: ", 0), 0u) << output();
    EXPECT_NE(output().find(missing + ": cannot be used"), std::string::npos);
    EXPECT_EQ(check({dir()}), 1);
    EXPECT_NE(output().find("no passage files"), std::string::npos);
}

TEST_F(CheckRun, NamesAreEscapedAndPathsNeverCut) {
    const std::string text = passageText(passage(kWideTitle, {"[1]"}, block(1)));
    // Printed as it is, this name would reach a terminal as a command that sets the window title,
    // and its newline would break a report line in two.
    const std::string evil = write("\x1b]0;owned\x07\nA.TXT", text);
    write("\xd7\xa9.TXT", text);  // a Hebrew name stays readable
    std::string deep = dir();
    // Each round adds 151 characters, a slash and a name of 150. Stopping below 4000 leaves room
    // for "/A.TXT" within the 4096 bytes that Linux allows for a path.
    while (deep.size() + 151 < 4000) {
        deep += "/" + std::string(150, 'd');
    }
    std::filesystem::create_directories(deep);
    std::ofstream(deep + "/A.TXT", std::ios::binary) << text;
    // The deep directory lies inside the first one, but only the files directly in a directory are
    // taken, so its A.TXT is checked once, through its own argument.
    EXPECT_EQ(check({dir(), deep}), 0);
    const std::string out = output();
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find('\x07'), std::string::npos);
    // Control characters are written as a backslash, an x and two hex digits, the newline as \x0a,
    // while the bytes of the Hebrew letter below pass through unchanged.
    EXPECT_NE(out.find(dir() + "/\\x1b]0;owned\\x07\\x0aA.TXT: loads"), std::string::npos) << out;
    EXPECT_NE(out.find(dir() + "/\xd7\xa9.TXT: loads"), std::string::npos) << out;
    EXPECT_NE(out.find(deep + "/A.TXT: loads"), std::string::npos) << out.substr(out.size() - 300);
    // Two report lines per file (how it was read, the summary): the newline in the name split
    // none.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    std::filesystem::remove(evil);
}

TEST_F(CheckRun, FarTooLargeFilesAndTitlesHoldingTheEndMark) {
    const std::string big = write("BIG.TXT", "title\r\n");
    // 1u << 30 is the 1073741824 of the message, 256 times the limit of 4194304. The size is set
    // without writing data, so on most file systems the test takes up hardly any disk space.
    std::filesystem::resize_file(big, 1u << 30);
    EXPECT_EQ(check({big}), 1);
    EXPECT_EQ(
        output(),
        big +
            ": error: cannot read: too large: 1073741824 bytes, far more than any passage (at "
            "most 4194304)\n" +
            big + ": cannot be used: it cannot be read\n");
    const std::string only = write("ONLY.TXT", "^^^\r\n");
    EXPECT_EQ(check({only}), 1);
    EXPECT_NE(output().find("no line after the title holds \"^^^\""), std::string::npos)
        << output();
    EXPECT_NE(output().find("line 1 is the title"), std::string::npos);
}

TEST_F(CheckRun, ADirectoryOfMoreThanFiftySaysWhichTheDrillLeavesOut) {
    const std::string text = passageText(passage(kWideTitle, {"[1]"}, block(1)));
    for (int i = 0; i < 52; ++i) {
        // Three-digit numbers keep byte order and number order the same: P100 to P149 are the
        // first 50, which leaves P150 and P151.
        write("P" + std::to_string(100 + i) + ".TXT", text);
    }
    // Files beyond the limit bring a warning, not a failure, as long as the passages themselves
    // can be used.
    EXPECT_EQ(check({dir()}), 0);
    EXPECT_NE(output().find(dir() + ": warning: 52 passage files, and the drill lists only the "
                                    "first 50 in byte order of their names: 2 files left out "
                                    "(P150.TXT to P151.TXT)\n"),
              std::string::npos)
        << output();
}

TEST_F(CheckRun, ADirectoryThatCannotBeReadIsSaidSo) {
    const std::string locked = dir() + "/locked";
    // The directory exists, so the refusal comes from opening it, not from a path that cannot be
    // found. The object below has to live until the check has run, since it is what makes the call
    // fail.
    std::filesystem::create_directory(locked);
    // Refused by the system whoever runs the check (root's rights pass any permissions).
    const test::FaultyCalls rights(
        {{.call = test::Call::Opendir, .error = EACCES, .times = -1, .path = "/locked"}});
    EXPECT_EQ(check({locked}), 1);
    // The error is the whole report: no line about an encoding and no verdict follow when there is
    // no file to speak of.
    EXPECT_EQ(output(), locked + ": error: cannot read directory: Permission denied\n");
}

TEST_F(CheckRun, WritesNoFile) {
    write("A.TXT", passageText(passage(kWideTitle, {"[1] {W1}"}, block(1))));
    // The passage marks a word and has no dictionary, which gives the checker something to report;
    // the listing must still hold nothing but the passage itself, neither a dictionary nor a
    // report file.
    check({dir()});
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir())) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"A.TXT"});
}

}  // namespace
}  // namespace zorvin::test
