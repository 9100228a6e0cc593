// Reading-order passages: the encoding told from the bytes, lines turned into visual order
// through the bidirectional algorithm with the markup kept whole, and the way back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "passage/CheckPassage.h"
#include "passage/Loader.h"
#include "passage/SourceText.h"
#include "passage/TextEncoding.h"
#include "passage/VisualLine.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

std::u32string unicode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(static_cast<char32_t>(decodeUtf8(utf8, i)));
    }
    return out;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        appendUtf8CodePoint(out, c);
    }
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "שלום" in the two single-byte sets.
const std::string kCp862Shalom = "\x99\x8C\x85\x8D";
const std::string kWindowsShalom = "\xF9\xEC\xE5\xED";
const std::string kBom = "\xEF\xBB\xBF";

TEST(EncodingRule, TellsEachEncodingFromItsBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        bool bom;
    };
    const std::vector<Case> cases = {
        {"empty", "", TextEncoding::Cp862, false},
        {"ASCII alone", "Title\r\n^^^\r\n", TextEncoding::Cp862, false},
        {"code page 862 letters", kCp862Shalom + "\r\n", TextEncoding::Cp862, false},
        {"code page 862 with box drawing", "\xC9\xCD\xBB " + kCp862Shalom, TextEncoding::Cp862,
         false},
        {"Windows-1255 letters", kWindowsShalom + "\r\n", TextEncoding::Windows1255, false},
        {"Windows-1255 with curly quotes", "\x93" + kWindowsShalom + "\x94",
         TextEncoding::Windows1255, false},
        {"more 862 letters than 1255 ones", kCp862Shalom + "\xE0", TextEncoding::Cp862, false},
        {"UTF-8", "שלום עולם\n", TextEncoding::Utf8, false},
        {"UTF-8 with a byte order mark", kBom + "שלום\n", TextEncoding::Utf8, true},
        {"a byte order mark before ASCII", kBom + "abc", TextEncoding::Utf8, true},
        {"a byte order mark before code page 862", kBom + kCp862Shalom, TextEncoding::Cp862, true},
        {"UTF-8 with one malformed byte", "שלום \xFF עולם", TextEncoding::Utf8, false},
        // Fewer malformed bytes than sequences, and no more: as many is not UTF-8.
        {"two sequences, one malformed byte", "\xD7\x90\xD7\x91\xFF", TextEncoding::Utf8, false},
        {"two sequences, two malformed bytes", "\xD7\x90\xD7\x91\xFF\xFF", TextEncoding::Cp862,
         false},
        {"one sequence, one malformed byte", "\xD7\x90 \xFF", TextEncoding::Cp862, false},
        {"a lone UTF-8 lead byte", "\xC3", TextEncoding::Cp862, false},
        {"an overlong form is no UTF-8", "\xC0\xAF\xC0\xAF", TextEncoding::Cp862, false},
    };
    for (const Case& c : cases) {
        const EncodingGuess g = detectEncoding(c.bytes);
        EXPECT_EQ(g.encoding, c.encoding) << c.what;
        EXPECT_EQ(g.byteOrderMark, c.bom) << c.what;
    }
}

TEST(EncodingRule, NamesATeacherMayState) {
    EXPECT_EQ(encodingNamed("UTF-8"), TextEncoding::Utf8);
    EXPECT_EQ(encodingNamed("windows-1255"), TextEncoding::Windows1255);
    EXPECT_EQ(encodingNamed("cp1255"), TextEncoding::Windows1255);
    EXPECT_EQ(encodingNamed("CP862"), TextEncoding::Cp862);
    EXPECT_FALSE(encodingNamed("latin1"));
}

TEST(EncodingRule, StatedEncodingOverridesTheRule) {
    // Two bytes that the rule takes for code page 862 letters, stated to be Windows-1255
    // punctuation and letters.
    const VisualText v =
        toVisualText("\x93\xF9\x94\r\n", TextKind::Dictionary, TextEncoding::Windows1255);
    EXPECT_TRUE(v.encoding.stated);
    ASSERT_EQ(v.notes.size(), 2u);  // curly quotes have no screen form
    EXPECT_EQ(v.notes[0].column, 1);
    EXPECT_EQ(v.notes[1].column, 3);
}

// Hand-worked visual orders: the stored line, left to right, as the screen shows it.
TEST(VisualLine, MixedHebrewNumbersLatinAndMarkup) {
    struct Case {
        const char* reading;
        const char* visual;
    };
    const std::vector<Case> cases = {
        // Numbers and Latin words keep their left-to-right order inside Hebrew.
        {"בשנת 1969 נחתה NASA על הירח.", ".חריה לע NASA התחנ 1969 תנשב"},
        // Brackets are mirrored; Latin and a number inside them stay as they read.
        {"ראו (page 5) כאן", "ןאכ (page 5) ואר"},
        {"(שלום)", "(םולש)"},
        // A gap region over a number and a Latin word, and a parenthesis after it.
        {"בשנת [2]1969 נחתה NASA[] על הירח (13 ימים).",
         ".(םימי 13) חריה לע []NASA התחנ 1969[2] תנשב"},
        // Dictionary words: the entry number stands before "}" in storage, digits in order.
        {"הילדים חפרו {1ערוגות}, ערבבו {12קומפוסט}", "{טסופמוק12} ובברע ,{תוגורע1} ורפח םידליה"},
        // A dictionary word, a number with a hyphen, and an emphasis run.
        {"{12מילה} ו-3 ~חשוב|", "|בושח~ 3-ו {הלימ12}"},
        // Emphasis around a Latin word, and around a word inside a Latin run.
        {"שלום ~NASA| עולם", "םלוע |NASA~ םולש"},
        {"the ~big| cat שלום", "םולש the |big~ cat"},
        // A tag line with its answer label, and a label before Latin text.
        {"[1] 1. זרעים של ירקות", "תוקרי לש םיערז .1 [1]"},
        {"[3] 2. NASA", "NASA .2 [3]"},
        // A feedback line: its "!" stands first in reading order, emphasis inside it.
        {"!~לא| נכון", "ןוכנ |אל~!"},
        // A region that runs on: its tag ends one line, its closer begins the next.
        {"[4]והכינו סלט", "טלס וניכהו[4]"},
        {"גדול[].", ".[]לודג"},
        // A dictionary line, a line break, and the end mark.
        {"{1} ערוגות - רצועות", "תועוצר - תוגורע {1}"},
        {"שורה אחת#שורה שנייה", "היינש הרוש#תחא הרוש"},
        {"^^^", "^^^"},
        {"^^^ סוף", "ףוס ^^^"},
    };
    for (const Case& c : cases) {
        std::vector<LineNote> notes;
        const std::string visual = toVisualLine(unicode(c.reading), MarkStyle::Passage, notes);
        EXPECT_EQ(cp862ToUtf8(visual), c.visual) << c.reading;
        EXPECT_TRUE(notes.empty()) << c.reading << ": " << notes.front().message;
        EXPECT_EQ(utf8(toReadingLine(visual, MarkStyle::Passage)), c.reading) << c.reading;
    }
}

TEST(VisualLine, OpeningColourMarksPairUp) {
    std::vector<LineNote> notes;
    EXPECT_EQ(
        cp862ToUtf8(toVisualLine(unicode("מילה קשה? הקישו #F10#"), MarkStyle::Opening, notes)),
        "#F10# ושיקה ?השק הלימ");
    EXPECT_EQ(cp862ToUtf8(toVisualLine(unicode("^^"), MarkStyle::Opening, notes)), "^^");
    EXPECT_TRUE(notes.empty());
}

TEST(VisualLine, MarksThatCannotStandWholeAreNoted) {
    struct Case {
        const char* reading;
        int column;
        const char* says;
    };
    const std::vector<Case> cases = {
        // The gap starts inside a Latin run: the pane would reveal "abc" with the gap.
        {"abc [1]def", 5, "does not stand in one piece"},
        // The word ends on screen with the digits of "10", which join its entry number.
        {"ראה {5Windows 10} כאן", 5, "ends on the screen with a digit"},
    };
    for (const Case& c : cases) {
        std::vector<LineNote> notes;
        toVisualLine(unicode(c.reading), MarkStyle::Passage, notes);
        ASSERT_EQ(notes.size(), 1u) << c.reading;
        EXPECT_EQ(notes[0].column, c.column) << c.reading;
        EXPECT_NE(notes[0].message.find(c.says), std::string::npos) << notes[0].message;
        EXPECT_FALSE(notes[0].unusable);
    }
}

TEST(VisualLine, CharactersWithoutAScreenFormAreErrorsAtTheirColumn) {
    std::vector<LineNote> notes;
    // An accent (etnahta, U+0591) after the first letter, a curly quote at the end.
    const std::string visual =
        toVisualLine(unicode("ש\u0591לום \u201D"), MarkStyle::Passage, notes);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].column, 2);
    EXPECT_TRUE(notes[0].unusable);
    EXPECT_NE(notes[0].message.find("U+0591"), std::string::npos);
    EXPECT_EQ(notes[1].column, 7);
    EXPECT_NE(notes[1].message.find("use the plain"), std::string::npos);
    EXPECT_EQ(std::count(visual.begin(), visual.end(), '?'), 2);
}

TEST(VisualLine, LinesThatReadingOrderCannotHoldComeBackUnderAnOverride) {
    // A number left of a Latin word: in a right-to-left line the algorithm always puts a
    // number read before a Latin word to its right, and one read after it joins its run.
    const std::string visual = "1 NASA";
    const std::u32string reading = toReadingLine(visual, MarkStyle::Passage);
    ASSERT_FALSE(reading.empty());
    EXPECT_EQ(reading.front(), U'\u202E');
    std::vector<LineNote> notes;
    EXPECT_EQ(toVisualLine(reading, MarkStyle::Passage, notes), visual);
}

TEST(SourceText, NotesNameTheLineAndColumn) {
    const std::string text = "כותרת\nשורה\nמילה עם טעמים: ש\u0591\n^^^\n";
    const VisualText v = toVisualText(text, TextKind::Passage);
    EXPECT_EQ(v.encoding.encoding, TextEncoding::Utf8);
    ASSERT_EQ(v.notes.size(), 1u);
    EXPECT_EQ(v.notes[0].line, 3);
    EXPECT_EQ(v.notes[0].column, 17);
    EXPECT_TRUE(v.notes[0].unusable);
}

TEST(SourceText, TextLinesAreSetAgainstTheRightEdgeAndLineEndsCounted) {
    const std::string text = "כותרת\r\nשלום\nעולם\r\n^^^\r\n[1]\r";
    const VisualText v = toVisualText(text, TextKind::Passage);
    const std::string expected = "\x9A\x98\x9A\x85\x8B\r\n" + std::string(72, ' ') +
                                 "\x8D\x85\x8C\x99\r\n" + std::string(72, ' ') +
                                 "\x8D\x8C\x85\x92\r\n^^^\r\n[1]\r\n";
    EXPECT_EQ(v.text, expected);
    EXPECT_EQ(v.lineEnds.crLf, 3);
    EXPECT_EQ(v.lineEnds.lf, 1);
    EXPECT_EQ(v.lineEnds.firstLf, 2);
    EXPECT_EQ(v.lineEnds.cr, 1);
    EXPECT_EQ(v.lineEnds.firstCr, 5);
}

TEST(SourceText, CodePage862FilesAreReadAsTheyAre) {
    const VisualText v = toVisualText(kCp862Shalom + "\r\n", TextKind::Passage);
    EXPECT_TRUE(v.unchanged);
    EXPECT_TRUE(v.notes.empty());
    const VisualText marked = toVisualText(kBom + kCp862Shalom + "\r\n", TextKind::Passage);
    EXPECT_FALSE(marked.unchanged);
    EXPECT_EQ(marked.text, kCp862Shalom + "\r\n");
    ASSERT_EQ(marked.notes.size(), 1u);
    EXPECT_NE(marked.notes[0].message.find("byte order mark"), std::string::npos);
}

TEST(SourceText, WindowsAndUtf8PassagesGiveTheSameVisualText) {
    const std::string utf = "שלום [1]עולם[]\n^^^\n";
    const std::string windows = kWindowsShalom + " [1]\xF2\xE5\xEC\xED[]\n^^^\n";
    EXPECT_EQ(toVisualText(utf, TextKind::Passage).text,
              toVisualText(windows, TextKind::Passage).text);
}

// Every shipped passage and dictionary to reading order and back gives the same bytes, and its
// reading-order form is its source under content/src (less the source's remark lines).
TEST(SourceText, SamplesGoToReadingOrderAndBackUnchanged) {
    const std::filesystem::path content = ZORVIN_CONTENT_DIR;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content / "passages")) {
        const std::string shipped = readFile(entry.path());
        const TextKind kind = textKindOf(entry.path().string());
        std::string source;
        std::istringstream lines(
            readFile(content / "src" / "passages" / (entry.path().filename().string() + ".utf8")));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(";;", 0) != 0) {
                source += line + "\n";
            }
        }
        if (isReadingOrder(detectEncoding(shipped).encoding)) {
            // A pointed passage is shipped as it is written: its source, CR LF ended.
            std::string written;
            std::istringstream shippedLines(shipped);
            for (std::string line; std::getline(shippedLines, line);) {
                written += line.substr(0, line.find('\r')) + "\n";
            }
            EXPECT_EQ(written, source) << entry.path();
            ++files;
            continue;
        }
        const std::string reading = toReadingText(shipped, kind);
        EXPECT_EQ(toVisualText(reading, kind).text, shipped) << entry.path();
        EXPECT_EQ(reading, source) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 6);
}

TEST(SourceText, AUtf8PassageLoadsLikeItsCodePage862Form) {
    const std::filesystem::path content = ZORVIN_CONTENT_DIR;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorvin-reading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string shipped = readFile(content / "passages" / "GINA.TXT");
    {
        std::ofstream out(dir / "GINA.TXT", std::ios::binary);
        out << kBom << toReadingText(shipped, TextKind::Passage);
    }
    const std::optional<Passage> fromUtf8 = loadPassage((dir / "GINA.TXT").string());
    const std::optional<Passage> fromCp862 =
        loadPassage((content / "passages" / "GINA.TXT").string());
    ASSERT_TRUE(fromUtf8);
    ASSERT_TRUE(fromCp862);
    EXPECT_EQ(fromUtf8->questionCount, fromCp862->questionCount);
    EXPECT_EQ(fromUtf8->lineCount, fromCp862->lineCount);
    for (int n = 0; n <= fromCp862->lineCount + 1; ++n) {
        EXPECT_EQ(fromUtf8->line(n), fromCp862->line(n)) << n;
    }
    {
        // An accent makes the passage unusable rather than show "?" to pupils.
        std::ofstream out(dir / "GINA.TXT", std::ios::binary);
        out << "ש\u0591לום\n" << toReadingText(shipped, TextKind::Passage).substr(20);
    }
    EXPECT_FALSE(loadPassage((dir / "GINA.TXT").string()));
    std::filesystem::remove_all(dir);
}

// A file of stray characters has a note for nearly every byte: the first ones are kept and the
// rest counted, so that memory stays bounded, and a character without a screen form beyond them
// still makes the file unusable.
TEST(SourceText, NotesBeyondTheFirstThousandAreCountedNotKept) {
    // Line 1: the title; lines 2-1501: a gap that starts inside a Latin word (a warning);
    // line 1502: a character without a screen form.
    std::string text = "כותרת\n";
    for (int i = 0; i < 1500; ++i) {
        text += "abc [1]def\n";
    }
    text += "\u4E00\n^^^\n";
    const VisualText v = toVisualText(text, TextKind::Passage);
    ASSERT_EQ(v.notes.size(), kMaxKeptSourceNotes);
    EXPECT_FALSE(v.notes.back().unusable);
    EXPECT_EQ(v.notes.back().line, static_cast<int>(kMaxKeptSourceNotes) + 1);
    EXPECT_EQ(v.warningsLeftOut, 1500 - kMaxKeptSourceNotes);
    EXPECT_EQ(v.unusableLeftOut, 1u);
    EXPECT_TRUE(v.anyUnusable());

    const FileCheck check = checkPassageBytes(text, "FLOOD.TXT");
    EXPECT_FALSE(check.loads);
    EXPECT_GE(check.count(FindingKind::Warning), 1500u);
    EXPECT_GE(check.count(FindingKind::Error), 1u);
}

}  // namespace
}  // namespace zorvin::test
