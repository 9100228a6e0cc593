/*
 * Checks the steps that lead from a passage to a dictionary entry: the passage path gives the .MIL
 * name, the file is opened under it, the digits before a closing brace give the entry number, and
 * the first line holding that number in braces is returned. Each step is tested alone, on plain
 * strings or on files written to a temporary directory. Numbers are compared as text, so 012 and
 * 12 are different entries.
 */
#include "dictionary/DictionaryFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "opening/TempDir.h"

namespace zorvin::test {
namespace {

TEST(DictionaryFileName, LastPointOfThePathCounts) {
    EXPECT_EQ(dictionaryFileName("../texts/STORY.TXT"), "../texts/STORY.MIL");
    EXPECT_EQ(dictionaryFileName("./old.v2/a.b.TXT"), "./old.v2/a.b.MIL");
    EXPECT_EQ(dictionaryFileName("dir/story.txt"), "dir/story.MIL");
}

TEST(OpenDictionary, ExactNameFirstThenTheExtensionInAnyCase) {
    TempDir dir;
    TextFile file;
    EXPECT_FALSE(openDictionary(file, dir.file("story.txt")));

    dir.write("story.mil", "lower\r\n");
    ASSERT_TRUE(openDictionary(file, dir.file("story.txt")));
    EXPECT_EQ(file.readLine(255), "lower");

    // Both files exist now, so reading "exact" shows that the unchanged name is tried first. This
    // needs a file system that tells case apart; otherwise both writes would hit one file.
    dir.write("story.MIL", "exact\r\n");
    ASSERT_TRUE(openDictionary(file, dir.file("story.txt")));
    EXPECT_EQ(file.readLine(255), "exact");

    // Only the extension may differ in case, not the name.
    EXPECT_FALSE(openDictionary(file, dir.file("STORY.TXT")));
    // The call before left this same object open on story.MIL, so a failed call must also close
    // it.
    EXPECT_FALSE(file.isOpen());
}

TEST(EntryNumber, DigitsRightBeforeTheBrace) {
    // Positions count from 1: the brace is character 11, and going left from it takes 2 and 1 and
    // stops at the d.
    EXPECT_EQ(entryNumber("ab {word12} cd", 11), "12");
    EXPECT_EQ(entryNumber("012}x", 4), "012") << "digits run to the line's start";
    EXPECT_EQ(entryNumber("{x}", 3), "");
    EXPECT_EQ(entryNumber("abc", 0), "");
}

struct FindCase {
    const char* name;
    std::string content;
    std::string number;
    std::optional<std::string> expected;
};

TEST(FindEntry, FirstLineHoldingTheTagWins) {
    const std::string longTail(300, 'b');
    // The 255-character limit includes the tag: 3 for {9} plus 252 of the 300 b's. {21} is no
    // match for 2 because both braces belong to the tag.
    const FindCase cases[] = {
        {"first of two", "{3} first\r\n{3} second\r\n", "3", "{3} first"},
        {"numbers as text", "{012} zero\r\n{12} twelve\r\n", "12", "{12} twelve"},
        {"leading zero kept", "{12} twelve\r\n{012} zero\r\n", "012", "{012} zero"},
        {"tag inside the line", "x\r\nsee ~{4}| here\r\n", "4", "see ~{4}| here"},
        {"last line without line end", "{1} a\r\n{7} last", "7", "{7} last"},
        {"line feeds alone", "x\n{5} five\n", "5", "{5} five"},
        {"no match", "{1} a\r\n{21} b\r\n", "2", std::nullopt},
        {"empty file", "", "1", std::nullopt},
        {"long line cut to 255", "{9}" + longTail + "\r\n", "9", "{9}" + longTail.substr(0, 252)},
        {"tag past the 255th character", std::string(300, 'a') + "{9}\r\n", "9", std::nullopt},
    };
    TempDir dir;
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile file;
        ASSERT_TRUE(file.open(dir.write("D.MIL", c.content)));
        EXPECT_EQ(findEntry(file, c.number), c.expected);
    }
}

TEST(FindEntry, LongFileSearchedFromItsStartEveryTime) {
    std::string content;
    for (int i = 1; i <= 3000; ++i) {
        content += "{" + std::to_string(i) + "} entry " + std::to_string(i) + "\r\n";
    }
    TempDir dir;
    TextFile file;
    ASSERT_TRUE(file.open(dir.write("D.MIL", content)));
    EXPECT_EQ(findEntry(file, "2999"), "{2999} entry 2999");
    // Entry 17 lies far before 2999, where the previous search stopped, so it is found only if the
    // search starts over.
    EXPECT_EQ(findEntry(file, "17"), "{17} entry 17");
    EXPECT_EQ(findEntry(file, "3001"), std::nullopt);
}

}  // namespace
}  // namespace zorvin::test
