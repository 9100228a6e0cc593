// Pointed passages: the Hebrew points of a reading-order line stay on the letter before them
// through the reading-order conversion, a point that cannot belong where it stands is noted at
// its column, and the loader measures lines and titles by their letters.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "passage/Loader.h"
#include "passage/PointedText.h"
#include "passage/SourceText.h"
#include "passage/VisualLine.h"
#include "text/Cp862.h"
#include "text/Points.h"

namespace zorvin::test {
namespace {

std::u32string unicode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(static_cast<char32_t>(decodeUtf8(utf8, i)));
    }
    return out;
}

// A stored text as the screen dump shows it: each point after its letter.
std::string shown(std::string_view stored) {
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

TEST(PointedLine, EachPointStaysOnItsLetterThroughTheReordering) {
    struct Case {
        const char* what;
        const char* reading;
        const char* visual;  // as the screen shows it, left to right
    };
    const Case cases[] = {
        // Shin with qamats and its dot, lamed, vav with holam, final mem.
        {"a word", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
         "\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1"},
        {"a number and a Latin word between pointed words",
         "\u05D1\u05BC\u05B0 12 abc \u05DC\u05B8", "\u05DC\u05B8 abc 12 \u05D1\u05BC\u05B0"},
        {"a gap region and a dictionary word",
         "[1]\u05D1\u05B7\u05BC\u05D9\u05B4\u05EA[] {7\u05D2\u05B7\u05BC\u05DF}",
         "{\u05DF\u05D2\u05B7\u05BC7} []\u05EA\u05D9\u05B4\u05D1\u05B7\u05BC[1]"},
    };
    for (const Case& c : cases) {
        std::vector<LineNote> notes;
        const std::string visual = toVisualLine(unicode(c.reading), MarkStyle::Passage, notes);
        EXPECT_EQ(shown(visual), c.visual) << c.what;
        EXPECT_TRUE(notes.empty()) << c.what << ": " << notes.front().message;
        // Without its points the line is what its letters alone give.
        std::size_t dropped = 0;
        std::u32string bare = unicode(c.reading);
        std::erase_if(bare, [](char32_t ch) { return isPointCode(ch); });
        EXPECT_EQ(withoutPoints(visual, dropped), toVisualLine(bare, MarkStyle::Passage, notes))
            << c.what;
        EXPECT_EQ(dropped, unicode(c.reading).size() - bare.size()) << c.what;
        // And back: a reading order of the visual line, points on their letters, that gives
        // the same visual line again.
        const std::u32string back = toReadingLine(visual, MarkStyle::Passage);
        EXPECT_EQ(toVisualLine(back, MarkStyle::Passage, notes), visual) << c.what;
        std::u32string backBare = back;
        std::erase_if(backBare, [](char32_t ch) { return isPointCode(ch); });
        EXPECT_EQ(backBare,
                  toReadingLine(toVisualLine(bare, MarkStyle::Passage, notes), MarkStyle::Passage))
            << c.what;
    }
}

TEST(PointedLine, APointThatCannotBelongWhereItStandsIsNotedAtItsColumn) {
    struct Case {
        const char* what;
        const char* reading;
        int column;  // 0: no note
        const char* says;
        const char* visual;
    };
    const Case cases[] = {
        {"at the start of the line", "\u05B8\u05D0\u05D1", 1, "stands on no letter",
         "\u05D1\u05D0"},
        {"right after a gap tag", "[1]\u05B8\u05D0[]", 4, "stands on no letter", "[]\u05D0[1]"},
        {"on a blank", "\u05D0 \u05B8\u05D1", 3, "stands on no letter", "\u05D1 \u05B8\u05D0"},
        {"a shin dot on bet", "\u05D1\u05BC\u05C1", 3, "other than shin", "\u05D1\u05BC\u05C1"},
        {"a sin dot on samekh", "\u05E1\u05C2", 2, "other than shin", "\u05E1\u05C2"},
        {"five points on one letter", "\u05E9\u05BC\u05B8\u05C1\u05BD\u05B0", 6, "more than 4",
         "\u05E9\u05BC\u05B8\u05C1\u05BD"},
        {"a dagesh in het", "\u05D7\u05BC\u05B8", 2, "never takes one", "\u05D7\u05BC\u05B8"},
        {"two vowels on one letter", "\u05D1\u05B8\u05B7", 3, "takes one vowel",
         "\u05D1\u05B8\u05B7"},
        {"a dagesh in shin with its dot", "\u05E9\u05C1\u05BC\u05B8", 0, "",
         "\u05E9\u05C1\u05BC\u05B8"},
        {"a mapiq in final he, holam on vav", "\u05D4\u05BC\u05D5\u05B9", 0, "",
         "\u05D5\u05B9\u05D4\u05BC"},
    };
    for (const Case& c : cases) {
        std::vector<LineNote> notes;
        const std::string visual = toVisualLine(unicode(c.reading), MarkStyle::Passage, notes);
        EXPECT_EQ(shown(visual), c.visual) << c.what;
        if (c.column == 0) {
            EXPECT_TRUE(notes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_EQ(notes[0].column, c.column) << c.what;
        EXPECT_FALSE(notes[0].unusable) << c.what;
        EXPECT_NE(notes[0].message.find(c.says), std::string::npos)
            << c.what << ": " << notes[0].message;
    }
}

TEST(PointedPassage, LoadsWithItsWidthsCountedInLetters) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorvin-pointed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A title of 30 letters, each with a point: over 40 code points, still a 40-column passage;
    // a text line of 35 pointed letters, as wide as the pane of a 40-column passage.
    std::string title;
    std::string line;
    for (int i = 0; i < 35; ++i) {
        title += i < 30 ? "\u05D1\u05B8" : "";
        line += "\u05D1\u05B8";
    }
    {
        std::ofstream out(dir / "P.TXT", std::ios::binary);
        out << title << "\n"
            << line << "\n[1]\u05D0\u05B8[]\n^^^\n[1]\n1. \u05D0\u05B8\n2. "
            << "\u05D1\n3. \u05D2\n^^^\n\u05E1\u05D5\u05B9\u05E3\n";
    }
    const std::optional<Passage> p = loadPassage((dir / "P.TXT").string());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->screenWidth, 40);
    // Kept whole, its points with it, though its bytes are far more than 80.
    EXPECT_EQ(charCount(p->line(1)), 35u);
    EXPECT_EQ(p->line(1).size(), 35u * 3);
    EXPECT_EQ(shown(textOf(p->answerTexts[1][1])), "\u05D0\u05B8 .");
    EXPECT_EQ(shown(p->closingText()), "\u05E3\u05D5\u05B9\u05E1");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorvin::test
