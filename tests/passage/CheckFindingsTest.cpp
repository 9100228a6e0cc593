// The checker's findings as a caller gets them: one file's bytes checked in memory, the first
// findings of a flood kept in line order and the rest counted, characters that the drill reads
// without a trace, explanations wider than the lookup's box, regions that a missing "[]" runs
// on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "passage/Check.h"
#include "passage/CheckDictionary.h"
#include "passage/CheckFindings.h"
#include "passage/CheckPassage.h"
#include "passage/PassageFixture.h"
#include "passage/SourceText.h"

namespace zorvin::test {
namespace {

const std::string kWideTitle(45, 'T');
const std::string kNarrowTitle(20, 'T');

// A passage in code page 862: title, text lines, the end line, gap blocks 1..gaps, the end line.
std::string visualPassage(const std::string& title, const std::vector<std::string>& text,
                          int gaps = 1) {
    std::vector<std::string> lines = {title};
    lines.insert(lines.end(), text.begin(), text.end());
    lines.push_back("^^^");
    for (int q = 1; q <= gaps; ++q) {
        for (const std::string& l : block(q)) {
            lines.push_back(l);
        }
    }
    lines.push_back("^^^");
    return passageText(lines);
}

// A passage in UTF-8, reading order, whose lines stand in for the text lines and answers.
std::string readingPassage(const std::string& textLine, const std::string& answer2 = "2. ב") {
    return "כותרת\n" + textLine + "\n^^^\n[1] 1. א\n" + answer2 + "\n3. ג\n^^^\n";
}

std::string printed(const FileCheck& check) {
    std::ostringstream out;
    printFileCheck(check, "P.TXT", out);
    return out.str();
}

TEST(FindingList, KeepsTheFirstInLineOrderAndCountsTheRest) {
    struct Case {
        const char* what;
        int added;
        std::size_t leftOut;
    };
    const Case cases[] = {
        {"as many as are listed", 100, 0}, {"one more", 101, 1}, {"far more", 5000, 4900}};
    for (const Case& c : cases) {
        // Added last line first: what is kept does not depend on the order of adding.
        FindingList list;
        for (int line = c.added; line >= 1; --line) {
            list.add(line % 2 == 0 ? FindingKind::Error : FindingKind::Warning, line, 0,
                     "at " + std::to_string(line));
        }
        FileCheck check;
        list.moveInto(check);
        ASSERT_EQ(check.findings.size(), 100u) << c.what;
        for (std::size_t i = 0; i < check.findings.size(); ++i) {
            EXPECT_EQ(check.findings[i].line, static_cast<int>(i) + 1) << c.what;
        }
        EXPECT_EQ(check.leftOut[static_cast<std::size_t>(FindingKind::Error)] +
                      check.leftOut[static_cast<std::size_t>(FindingKind::Warning)],
                  c.leftOut)
            << c.what;
        EXPECT_EQ(check.count(FindingKind::Error), static_cast<std::size_t>(c.added / 2)) << c.what;
    }

    // Within a line, the findings at a column come first, in column order, then the others in
    // the order they were added.
    FindingList list;
    list.add(FindingKind::Warning, 2, 0, "line");
    list.add(FindingKind::Note, 0, 0, "file");
    list.add(FindingKind::Warning, 2, 9, "nine");
    list.add(FindingKind::Warning, 2, 0, "line again");
    list.add(FindingKind::Error, 2, 3, "three");
    FileCheck check;
    list.moveInto(check);
    std::vector<std::string> order;
    for (const CheckFinding& f : check.findings) {
        order.push_back(f.message);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"file", "three", "nine", "line", "line again"}));
}

TEST(FindingList, PrintedWithTheCountOfTheRestAndTheRefusalLast) {
    FindingList list;
    for (int line = 1; line <= 103; ++line) {
        list.add(line <= 101 ? FindingKind::Error : FindingKind::Warning, line, 0, "x");
    }
    FileCheck check;
    list.moveInto(check);
    check.encoding = "UTF-8, reading order";
    check.refusal = CheckFinding{FindingKind::Error, 7, 0, "why"};
    check.verdict = "cannot be used: 102 errors, 2 warnings";
    const std::string out = printed(check);
    EXPECT_EQ(out.rfind("P.TXT: encoding: UTF-8, reading order\nP.TXT:1: error: x\n", 0), 0u);
    EXPECT_NE(out.find("P.TXT:100: error: x\n"
                       "P.TXT: note: 3 more findings (1 error, 2 warnings) not listed; the checker "
                       "lists the first 100 of a file\n"
                       "P.TXT:7: error: why\n"
                       "P.TXT: cannot be used: 102 errors, 2 warnings\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("P.TXT:101:"), std::string::npos);
    EXPECT_EQ(check.count(FindingKind::Error), 102u);
}

// What the web page's load buttons rely on: the verdict, and the first reason with its line.
TEST(CheckPassageBytes, GivesTheVerdictAndTheFirstReason) {
    const std::string good = visualPassage(kWideTitle, {"[]R[1]"});
    const FileCheck fine = checkPassageBytes(good, "/nonexistent/GOOD.TXT");
    EXPECT_TRUE(fine.loads);
    EXPECT_EQ(fine.encoding, "ASCII only, read as code page 862, visual order");
    EXPECT_EQ(fine.verdict,
              "loads and shows well: 1 gap, 2 text lines, 0 dictionary words, 80 columns");
    EXPECT_EQ(fine.firstReason(), nullptr);

    const FileCheck wide =
        checkPassageBytes(visualPassage(kWideTitle, {std::string(75, 'x') + "[1]x"}), "W.TXT");
    EXPECT_TRUE(wide.loads);
    ASSERT_NE(wide.firstReason(), nullptr);
    EXPECT_EQ(wide.firstReason()->kind, FindingKind::Warning);
    EXPECT_EQ(wide.firstReason()->line, 2);

    // A character without a screen form on line 2, and the reading of the format stopping at
    // line 4: the earlier one is the reason.
    const FileCheck both = checkPassageBytes("כותרת\nמי\u0591לה [1]\n^^^\nno tag\n", "B.TXT");
    EXPECT_FALSE(both.loads);
    ASSERT_TRUE(both.refusal);
    EXPECT_EQ(both.refusal->line, 4);
    ASSERT_NE(both.firstReason(), nullptr);
    EXPECT_EQ(both.firstReason()->line, 2);
    EXPECT_EQ(both.firstReason()->column, 3);
    EXPECT_EQ(both.verdict, "cannot be used: 2 errors, 0 warnings");

    const FileCheck refused = checkPassageBytes("title\r\nno end\r\n", "R.TXT");
    ASSERT_NE(refused.firstReason(), nullptr);
    EXPECT_EQ(refused.firstReason(), &*refused.refusal);
    EXPECT_NE(refused.firstReason()->message.find("\"^^^\""), std::string::npos);
}

// In a reading-order file, characters that the ordering drops or obeys without a cell; and in
// any file, a code 26 with text after it.
TEST(CheckPassageBytes, CharactersReadWithoutATraceAreNoted) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;  // "LINE:COLUMN: the start of the message"; empty: nothing
    };
    const std::string shown = "warning: the control character ";
    const std::string bidi = "warning: the bidirectional control ";
    const std::string nul(1, '\0');
    const std::string windows = "\xF9\xEC\xE5\xED\r\n[1]\xF9" + nul +
                                "[]\r\n^^^\r\n[1] 1. \xE0\r\n2. \xE1\r\n3. \xE2\r\n^^^\r\n";
    const std::string closing = readingPassage("[1]מילה[]");
    const std::vector<Case> cases = {
        {"NUL", readingPassage("[1]מ" + nul + "ילה[]"), "2:5: " + shown + "U+0000 (NUL)"},
        {"ESC", readingPassage("[1]מילה[]\x1b]0;x"), "2:10: " + shown + "U+001B (ESC)"},
        {"BEL", readingPassage("[1]מילה[]\a"), "2:10: " + shown + "U+0007 (BEL)"},
        {"DEL", readingPassage("[1]\x7fמילה[]"), "2:4: " + shown + "U+007F (DEL)"},
        {"a C1 control", readingPassage("[1]מילה[]\u009b"), "2:10: " + shown + "U+009B"},
        {"a tab is noted as the symbol it shows", readingPassage("[1]מילה[]\t"),
         "2:10: warning: a tab shows"},
        {"NUL in Windows-1255", windows,
         "2:5: " + shown + "U+0000 (NUL) shows on the screen as a blank"},
        {"ESC in Windows-1255", windows.substr(0, 10) + "\x1b" + windows.substr(10),
         "2:5: " + shown + "U+001B (ESC) shows on the screen as a symbol"},
        {"a right-to-left override in an answer", readingPassage("[1]מילה[]", "2. \u202EABC def"),
         "5:4: " + bidi + "U+202E (right-to-left override)"},
        {"an isolate", readingPassage("[1]מילה \u2067abc\u2069[]"),
         "2:9: " + bidi + "U+2067 (right-to-left isolate)"},
        {"a whole line under one override, as the conversion writes it",
         closing + "\u202Eabc def\u202C\n", ""},
        {"an override that ends before the line does", closing + "\u202Eab\u202Cc\n",
         "8:1: " + bidi + "U+202E"},
        {"a Ctrl-Z before the end, reading order", readingPassage("[1]מילה[] b\x1a"),
         "2:12: warning: a code 26 (Ctrl-Z) stands here, and the drill reads a file only up to "
         "it: what follows it, up to line 7, is never read"},
        {"a Ctrl-Z before the end, code page 862", kWideTitle + "\r\n[]R\x1a[1]\r\n^^^\r\n",
         "2:4: warning: a code 26 (Ctrl-Z) stands here, and the drill reads a file only up to "
         "it: what follows it, up to line 3, is never read"},
        {"a Ctrl-Z at the end, as old editors wrote it",
         visualPassage(kWideTitle, {"[]R[1]"}) + "\x1a\r\n", ""},
        {"control characters in code page 862 are shown as symbols",
         visualPassage(kWideTitle, {"[]R\x1b\a[1]"}), ""},
    };
    for (const Case& c : cases) {
        const FileCheck check = checkPassageBytes(c.bytes, "P.TXT");
        const std::string out = printed(check);
        if (c.expected.empty()) {
            EXPECT_TRUE(check.loads) << c.what << "\n" << out;
            EXPECT_EQ(out.find("warning"), std::string::npos) << c.what << "\n" << out;
            continue;
        }
        EXPECT_NE(out.find("P.TXT:" + c.expected), std::string::npos) << c.what << "\n" << out;
    }
}

class CheckWithDictionary : public ScratchDir {
  protected:
    std::string checkOf(const std::string& path) {
        std::ostringstream out;
        runCheck({path}, out);
        return out.str();
    }
};

// The lookup draws an explanation in one row of 72 cells on an 80-column screen and 32 on a
// 40-column one; its marks take none, and "#" starts a row of its own.
TEST_F(CheckWithDictionary, ExplanationsWiderThanTheLookupBox) {
    const std::string wide = write(
        "W.TXT", visualPassage(kWideTitle, {"[]R[1]", std::string(50, ' ') + "{A7} {B8} {C9}"}));
    write("W.MIL", std::string(72, 'x') + "{7}\r\n" + std::string(73, 'y') + "{8}\r\n{9}~" +
                       std::string(72, 'z') + "|#" + std::string(60, 'z') + "\r\n" +
                       std::string(99, 'o') + "{8}\r\n");
    const std::string out = checkOf(wide);
    EXPECT_NE(
        out.find(wide + ":3: warning: the explanation of dictionary word number 8 (line 2 of \"" +
                 dir() +
                 "/W.MIL\") takes 73 cells, and the lookup box of an 80-column "
                 "passage holds 72: pupils see it cut\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find(": loads, but 1 thing looks wrong"), std::string::npos) << out;

    const std::string narrow =
        write("N.TXT", visualPassage(kNarrowTitle, {std::string(60, ' ') + "[]R[1]",
                                                    std::string(60, ' ') + "{A7} {B8}"}));
    write("N.MIL", std::string(32, 'x') + "{7}\r\n" + std::string(33, 'y') + "{8}\r\n");
    const std::string narrowOut = checkOf(narrow);
    EXPECT_NE(narrowOut.find(narrow +
                             ":3: warning: the explanation of dictionary word number 8 "
                             "(line 2 of \"" +
                             dir() +
                             "/N.MIL\") takes 33 cells, and the lookup box of a 40-column "
                             "passage holds 32"),
              std::string::npos)
        << narrowOut;
    EXPECT_NE(narrowOut.find(": loads, but 1 thing looks wrong"), std::string::npos) << narrowOut;

    // On its own, a dictionary is measured for the screen of the passage beside it, or else
    // for an 80-column one; only the line that the lookup shows for a number counts.
    const std::string alone =
        write("ALONE.mil", std::string(40, 'x') + "{7}\r\n" + std::string(73, 'y') + "{8}\r\n" +
                               std::string(90, 'o') + "{8}\r\n");
    const std::string aloneOut = checkOf(alone);
    EXPECT_NE(aloneOut.find(alone + ":2: warning: the explanation takes 73 cells, and the lookup "
                                    "box of an 80-column passage holds 72: pupils see it cut\n"),
              std::string::npos)
        << aloneOut;
    EXPECT_EQ(aloneOut.find(alone + ":1: warning"), std::string::npos) << aloneOut;
    EXPECT_EQ(aloneOut.find("90 cells"), std::string::npos) << aloneOut;
    write("ALONE.txt", visualPassage(kNarrowTitle, {std::string(60, ' ') + "[]R[1]"}));
    const std::string besideOut = checkOf(alone);
    EXPECT_NE(besideOut.find(alone +
                             ":1: warning: the explanation takes 40 cells, and the lookup "
                             "box of a 40-column passage (\"" +
                             dir() + "/ALONE.txt\") holds 32"),
              std::string::npos)
        << besideOut;
}

// A region that a missing "[]" runs on, past the next gap's tag or to the end of the text, and
// that takes in a dictionary word; one that ends where it should may hold one.
TEST_F(CheckWithDictionary, RegionsThatRunOnOverADictionaryWord) {
    write("P.MIL", "{7} SEVEN\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> text;
        int gaps;
        std::string expected;  // empty: it shows well
    };
    const std::string right(50, ' ');
    const std::string inside =
        ": warning: the dictionary word number 7 here stands inside the "
        "region of gap ";
    const std::vector<Case> cases = {
        {"past the next tag",
         {right + "A[1]", right + "B {W7} C", right + "[]D[2]"},
         2,
         ":3" + inside +
             "1 (from line 2), the words that the gap hides until it is answered: pupils cannot "
             "look it up while they work on the gap; it has no \"[]\" before the tag [2] on line "
             "4\n"},
        {"to the end of the text",
         {right + "[]A[1]", right + "B[2]", right + "{W7} C"},
         2,
         ":4" + inside + "2 (from line 3)" +
             ", the words that the gap hides until it is answered: pupils cannot look it up while "
             "they work on the gap; no \"[]\" ends it, so it runs on to the end of the text\n"},
        {"a region that ends where it should", {right + "[]B {W7} C[1]"}, 1, ""},
        {"a word after the region", {right + "{W7} []B[1]"}, 1, ""},
    };
    for (const Case& c : cases) {
        const std::string path = write("P.TXT", visualPassage(kWideTitle, c.text, c.gaps));
        const std::string out = checkOf(path);
        if (c.expected.empty()) {
            EXPECT_NE(out.find(path + ": loads and shows well"), std::string::npos)
                << c.what << "\n"
                << out;
            continue;
        }
        EXPECT_NE(out.find(path + c.expected), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find(": loads, but 1 thing looks wrong"), std::string::npos) << c.what << "\n"
                                                                                   << out;
    }
}

}  // namespace
}  // namespace zorvin::test
