// The results file: its records as JSON lines, appending from many programs at once, and
// reading it back whatever a power cut left in it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "platform/AppendFile.h"
#include "results/ResultRecord.h"
#include "results/ResultsLog.h"
#include "results/ResultsReader.h"
#include "support/FaultyCalls.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

// The record most reader tests build their input from. Its figures must stay possible, since the
// reader refuses impossible ones: the three tries add up to the 3 gaps, the grade is within 100,
// and each outcome names a gap from 1 to 3. The pupil must stay "Dana", the name by which the
// tests below know a surviving record.
ResultRecord sampleRecord() {
    ResultRecord r;
    r.time = "2026-12-22T09:30:05+02:00";
    r.pupil = "Dana";
    r.machine = "lab-3";
    r.file = "lessons/GINA.TXT";
    r.title = "גינת הירק של כיתה ד'";
    r.finished = true;
    r.gaps = 3;
    r.firstTry = 1;
    r.secondTry = 1;
    r.missed = 1;
    r.grade = 50;
    r.timeSpentMs = 125000;
    // One gap for each outcome, with no, one and two wrong answers, so that the round trip covers
    // an empty list as well as one whose order matters.
    r.gapOutcomes = std::vector<RecordedGap>{{1, GapOutcome::FirstTry, {}, "זרעים"},
                                             {2, GapOutcome::SecondTry, {3}, "מים"},
                                             {3, GapOutcome::Missed, {3, 2}, "שמש"}};
    return r;
}

// Reads a whole text in one go and hands back the records, while whatever warnings held before is
// replaced. The name "class.jsonl" given here is the one the expected warnings begin with, so a
// change to it breaks those tests.
std::vector<ResultRecord> read(const std::string& text, std::string& warnings) {
    std::ostringstream w;
    std::vector<ResultRecord> records = readResults(text, "class.jsonl", w);
    warnings = w.str();
    return records;
}

TEST(ResultRecord, OneLineOfJsonReadsBackAsWritten) {
    ResultRecord r = sampleRecord();
    // A name with a line end, a control character and a byte that is not UTF-8.
    r.pupil = "Da\nna\x1B[2J\xFF";
    // The writer has to escape the name: a raw line end inside it would split the record in two
    // for a reader that goes line by line.
    const std::string line = toJsonLine(r);
    ASSERT_EQ(line.back(), '\n');
    // The first line end found is also the last character, so there is exactly one and it closes
    // the record.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find('\x1B'), std::string::npos);
    // Searching backwards from position 0 can match only at 0, which makes this a test that the
    // line starts with kRecordStart.
    EXPECT_EQ(line.rfind(kRecordStart, 0), 0U);

    std::string why;
    // The parser takes a line without its line end, so the last character is dropped first.
    const auto back = parseJsonLine(std::string_view(line).substr(0, line.size() - 1), why);
    ASSERT_TRUE(back) << why;
    // The line end and the control character come back unchanged. The byte \xFF, which no UTF-8
    // text can hold, comes back as the replacement character U+FFFD, so for such a name the round
    // trip is not exact.
    EXPECT_EQ(back->pupil, "Da\nna\x1B[2J\uFFFD");
    EXPECT_EQ(back->title, r.title);
    EXPECT_EQ(back->time, r.time);
    EXPECT_EQ(back->machine, r.machine);
    EXPECT_EQ(back->file, r.file);
    EXPECT_TRUE(back->finished);
    EXPECT_EQ(back->gaps, 3);
    EXPECT_EQ(back->firstTry, 1);
    EXPECT_EQ(back->secondTry, 1);
    EXPECT_EQ(back->missed, 1);
    EXPECT_EQ(back->grade, 50);
    EXPECT_EQ(back->timeSpentMs, 125000);
    ASSERT_TRUE(back->gapOutcomes);
    // Checked with ASSERT because the next line indexes element 2, which must exist.
    ASSERT_EQ(back->gapOutcomes->size(), 3U);
    const RecordedGap& third = (*back->gapOutcomes)[2];
    EXPECT_EQ(third.gap, 3);
    EXPECT_EQ(third.outcome, GapOutcome::Missed);
    EXPECT_EQ(third.wrong, (std::vector<int>{3, 2}));
    EXPECT_EQ(third.answer, "שמש");
}

// Both "gapOutcomes" and "machine" are missing from this line, and it must still be read.
TEST(ResultRecord, ARecordWithoutGapOutcomesStillReads) {
    std::string why;
    const auto r = parseJsonLine(
        R"({"zorvin":1,"time":"2026-12-20T08:00:00+02:00","pupil":"Avi","file":"GINA.TXT",)"
        R"("title":"t","finished":true,"gaps":4,"firstTry":4,"secondTry":0,"missed":0,)"
        R"("grade":100,"timeSpentMs":1000})",
        why);
    ASSERT_TRUE(r) << why;
    // A missing list leaves the optional unset, which differs from a list that is there but empty.
    EXPECT_FALSE(r->gapOutcomes);
    EXPECT_EQ(r->grade, 100);
}

// Numbers a person or a broken disk may leave in a file: never cast out of range.
TEST(ResultRecord, NumbersThatAreNotWholeOrTooLargeAreRefused) {
    // The number under test is put between head and tail, and every other figure is a plain 0, so
    // "gaps" is the one field that can be at fault.
    const std::string head = R"({"zorvin":1,"gaps":)";
    const std::string tail = R"(,"firstTry":0,"secondTry":0,"missed":0,"grade":0,"timeSpentMs":0})";
    // The values fail in different ways: 2.5 has a fraction, 5.55556e+77 and -1e300 are beyond any
    // integer type, 4294967296 is 2^32 and would wrap to 0 in 32 bits, and 18446744073709551615 is
    // 2^64-1 and would turn into -1 if cast to a signed type.
    for (const char* gaps :
         {"5.55556e+77", "2.5", "-1e300", "4294967296", "18446744073709551615"}) {
        std::string why;
        EXPECT_FALSE(parseJsonLine(head + gaps + tail, why)) << gaps;
        // The reason must name the field, so that whoever mends the file knows where to look.
        EXPECT_NE(why.find("gaps"), std::string::npos) << gaps << ": " << why;
    }
    std::string why;
    // The same rule holds deeper in the record: 1e99 in a list of wrong answers refuses the whole
    // line, not just that entry.
    EXPECT_FALSE(
        parseJsonLine(R"({"zorvin":1,"gaps":1,"firstTry":0,"secondTry":0,"missed":1,"grade":0,)"
                      R"("gapOutcomes":[{"gap":1,"outcome":"missed","wrong":[1e99]}]})",
                      why));
}

TEST(ResultsReader, CutAndForeignLinesAreSkippedWithAWarning) {
    const std::string good = toJsonLine(sampleRecord());
    // Half a record has no line end, so whatever is written after it lands on the same line. In
    // good + cut + good the second line holds the cut half and then a whole record, and the reader
    // has to find where the whole one starts.
    const std::string cut = good.substr(0, good.size() / 2);
    // Each case gives a text, the number of records that must survive and a part of the expected
    // warning. Line numbers count from 1 and include the lines that give no record. The text with
    // a zero byte is built with its length, 5, since a plain literal would end at that byte.
    struct Case {
        const char* what;
        std::string text;
        std::size_t records;
        std::string warning;  // empty: none
    } cases[] = {
        {"whole records, a blank line, CR LF",
         good + "\n" + good.substr(0, good.size() - 1) + "\r\n" + good, 3, ""},
        {"a torn last line", good + good + cut, 2,
         "class.jsonl:3: warning: the last record is cut off"},
        {"a torn last line of one character", good + "{", 1,
         "class.jsonl:2: warning: the last record is cut off"},
        {"a cut record with the next machine's record after it", good + cut + good, 2,
         "class.jsonl:2: warning: a cut-off record before the one on this line is skipped"},
        // A full disk cuts two records; the next, written whole, joins them on their line.
        {"two cut records and a whole one on one line", good + cut + good.substr(0, 20) + good, 2,
         "class.jsonl:2: warning: 2 cut-off records on this line skipped, 1 read"},
        {"whole, cut and whole on one line", good.substr(0, good.size() - 1) + cut + good, 2,
         "class.jsonl:1: warning: 1 cut-off record on this line skipped, 2 read"},
        {"a line that is not JSON", "hello\n" + good, 1,
         "class.jsonl:1: warning: not JSON; line skipped"},
        {"JSON that is not a record", "{\"a\":1}\n" + good, 1,
         "class.jsonl:1: warning: not a results record; line skipped"},
        {"a record without its figures", "{\"zorvin\":1,\"pupil\":\"x\"}\n", 0,
         "class.jsonl:1: warning: no \"gaps\"; line skipped"},
        {"a newer format", "{\"zorvin\":99,\"gaps\":1}\n" + good, 1,
         "class.jsonl:1: warning: a record of format 99, newer than this program reads"},
        {"an empty file", "", 0, ""},
        {"bytes that are not UTF-8", std::string("\xFF\xFE\x00\x01\n", 5) + good, 1,
         "class.jsonl:1: warning: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string warnings;
        const auto records = read(c.text, warnings);
        EXPECT_EQ(records.size(), c.records);
        if (c.warning.empty()) {
            EXPECT_EQ(warnings, "");
        } else {
            EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
            // One damaged line gives one warning however many cut records it holds: two cut
            // records on a line are told of together, with their count.
            EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        }
        for (const auto& r : records) {
            // Counting alone would not show a record pieced together from two halves, so the
            // contents are looked at too.
            EXPECT_EQ(r.pupil, "Dana");
        }
    }
}

// Figures no exercise can end with are refused, the line named, rather than summed into the
// averages.
TEST(ResultsReader, ImpossibleFiguresAreRefusedWithTheirLine) {
    // The object is left open here. Each case supplies the figures, and the closing brace and line
    // end are added where the text is put together.
    const std::string head = R"({"zorvin":1,"pupil":"Dana","file":"A.TXT","finished":true,)";
    // Each case breaks one rule: a grade over 100, tries that exceed the gaps (50 of 1), too many
    // gaps, an outcome for gap 3 of 2, and a wrong answer numbered 1 at gap 1.
    const struct {
        const char* figures;
        const char* why;
    } cases[] = {
        {R"("gaps":4,"firstTry":3,"secondTry":0,"missed":1,"grade":100000)",
         "\"grade\" is 100000, more than 100"},
        {R"("gaps":1,"firstTry":50,"secondTry":0,"missed":0,"grade":100)",
         "\"firstTry\", \"secondTry\" and \"missed\" come to more than the 1 gaps"},
        {R"("gaps":51,"firstTry":0,"secondTry":0,"missed":0,"grade":0)",
         "\"gaps\" is 51, more than a passage has"},
        {R"("gaps":2,"firstTry":0,"secondTry":0,"missed":0,"grade":0,)"
         R"("gapOutcomes":[{"gap":3,"outcome":"missed"}])",
         "an outcome of gap 3 of 2 gaps"},
        {R"("gaps":2,"firstTry":0,"secondTry":0,"missed":1,"grade":0,)"
         R"("gapOutcomes":[{"gap":1,"outcome":"missed","wrong":[1,2]}])",
         "wrong answer 1 at gap 1"},
    };
    const std::string good = toJsonLine(sampleRecord());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figures);
        std::string warnings;
        const auto records = read(good + head + c.figures + "}\n" + good, warnings);
        EXPECT_EQ(records.size(), 2U);
        // Compared whole, not searched, so a second warning or a change in the wording around the
        // reason fails as well.
        EXPECT_EQ(warnings,
                  std::string("zorvin: class.jsonl:2: warning: ") + c.why + "; line skipped\n");
    }
    std::string warnings;
    // This line has no line end, yet it is complete JSON, so it is judged by its format number and
    // not reported as cut off.
    read(R"({"zorvin":0,"gaps":1,"firstTry":1,"secondTry":0,"missed":0,"grade":100})", warnings);
    EXPECT_NE(warnings.find("a record of format 0, which no program writes"), std::string::npos)
        << warnings;
}

// A file is read a piece at a time: where the pieces are cut makes no difference, and a line
// too long to be a record is passed over without being held.
TEST(ResultsReader, PiecesCutAnywhereReadAsTheWholeFile) {
    const std::string good = toJsonLine(sampleRecord());
    const std::string text = good + "\r\n" + good + "junk\n" + good + good.substr(0, 30);
    std::string whole;
    // Reading the text in one go gives the answer that every way of cutting it must match,
    // warnings included.
    const auto expected = read(text, whole);
    ASSERT_EQ(expected.size(), 3U);
    // Pieces of 1 byte part CR from LF and split the Hebrew letters, which take two bytes each.
    // Pieces of good.size() make the first piece end exactly at a line end, and the last size
    // feeds everything at once.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, good.size(), text.size()}) {
        SCOPED_TRACE(piece);
        std::ostringstream warnings;
        std::vector<std::string> pupils;
        ResultsReader reader("class.jsonl", warnings,
                             [&](const ResultRecord& r) { pupils.push_back(r.pupil); });
        for (std::size_t at = 0; at < text.size(); at += piece) {
            reader.feed(std::string_view(text).substr(at, piece));
        }
        // Until the end is announced, a line without its line end might still go on, so the torn
        // last record can be told of only here.
        reader.finish();
        EXPECT_EQ(pupils, std::vector<std::string>(3, "Dana"));
        EXPECT_EQ(warnings.str(), whole);
    }

    // Just over the limit, and fed below in pieces of 4096 bytes, so the reader has to go on
    // passing over the same line from one feed to the next and still warn of it once.
    const std::string longLine(kMaxRecordLine + 10, 'x');
    std::ostringstream warnings;
    std::size_t count = 0;
    ResultsReader reader("class.jsonl", warnings, [&](const ResultRecord&) { ++count; });
    reader.feed(good);
    for (std::size_t at = 0; at < longLine.size(); at += 4096) {
        reader.feed(std::string_view(longLine).substr(at, 4096));
    }
    // The line end closes the long line, and the record after it must be read, which shows that
    // the reader picks up again at the next line.
    reader.feed("\n" + good);
    reader.finish();
    EXPECT_EQ(count, 2U);
    EXPECT_EQ(warnings.str(),
              "zorvin: class.jsonl:2: warning: a line longer than any record (over 1 MB); "
              "skipped\n");
}

// Lines of a piece with room after it are read where they lie, the bytes after them readable:
// whatever those bytes hold (here bytes that would make a record of a cut one, or another
// record), the records and warnings are those of the lines copied out.
TEST(ResultsReader, LinesReadWhereTheyLieReadAsCopiedOnes) {
    const std::string good = toJsonLine(sampleRecord());
    const std::string cut = good.substr(0, good.size() / 2);
    // Eight records come out of this text: two from the first lines, one after a cut half, two
    // around a cut half on one line, and three more between the foreign lines. The line ending in
    // "timeSpentMs":12 lacks just its closing brace, so a reader that looked past the end of the
    // line could complete it by mistake.
    const std::string text = good + "\r\n" + good + cut + good + "hello\n{\"a\":1}\n" +
                             good.substr(0, good.size() - 1) + cut + good + "\n" + "  \t\n" +
                             "{\"zorvin\":1,\"gaps\":2,\"firstTry\":1,\"secondTry\":0,"
                             "\"missed\":0,\"grade\":50,\"timeSpentMs\":12\n" +
                             cut + "\n" + good + "[1]\n1 2\n" + good +
                             "{\"zorvin\":1,\n\"gaps\":1}\n" + good + good.substr(0, 30);
    std::string copied;
    const auto expected = read(text, copied);
    ASSERT_EQ(expected.size(), 8U);
    // Each fill is exactly kLineRoom bytes: spaces, quotes, a closing brace with the tail of a
    // record, and the start of a record. The last two need good to be at least kLineRoom long, or
    // substr would throw or give a shorter fill.
    const std::string fills[] = {std::string(kLineRoom, ' '), std::string(kLineRoom, '"'),
                                 "}" + good.substr(good.size() - kLineRoom + 1),
                                 good.substr(0, kLineRoom)};
    for (const std::size_t piece : {std::size_t{1}, std::size_t{100}, good.size(), text.size()}) {
        for (const std::string& fill : fills) {
            SCOPED_TRACE(std::to_string(piece) + " " + fill);
            std::ostringstream warnings;
            std::vector<ResultRecord> records;
            ResultsReader reader("class.jsonl", warnings,
                                 [&](const ResultRecord& r) { records.push_back(r); });
            for (std::size_t at = 0; at < text.size(); at += piece) {
                // Each piece gets a buffer of its own that is gone after the pass, so a line that
                // runs on into the next piece must have been kept by the reader itself.
                std::string bytes = text.substr(at, piece);
                const std::size_t size = bytes.size();
                bytes += fill;
                // The view ends before the fill, and the true tells the reader that there are
                // bytes after it that may be read. They are not part of the text, so no record or
                // warning may depend on them.
                reader.feed(std::string_view(bytes).substr(0, size), true);
            }
            reader.finish();
            EXPECT_EQ(warnings.str(), copied);
            ASSERT_EQ(records.size(), expected.size());
            for (std::size_t k = 0; k < records.size(); ++k) {
                // Comparing the written lines compares every field that is written, with no need
                // for an equality operator on the record.
                EXPECT_EQ(toJsonLine(records[k]), toJsonLine(expected[k])) << k;
            }
        }
    }
}

// File names in warnings come from whoever can make files in the class's folder: their
// controls are escaped.
TEST(ResultsReader, AFileNameCannotReachTheTerminalAsCommands) {
    std::ostringstream warnings;
    // The name holds an escape sequence that many terminals take as an order to set the window
    // title. The control bytes must come out as the visible text \x1b and \x07, with the printable
    // characters between them untouched.
    readResults("junk\n", "x\x1B]0;PWNED\x07.jsonl", warnings);
    EXPECT_EQ(warnings.str(),
              "zorvin: x\\x1b]0;PWNED\\x07.jsonl:1: warning: not JSON; line skipped\n");
}

#ifdef ZORVIN_HAVE_SIMDJSON
// The fast reader is held to the portable one: the same records, the same reasons.
TEST(ResultRecord, TheFastReaderReadsAsThePortableOne) {
    const std::string good = toJsonLine(sampleRecord());
    // The least a record needs to be read, kept apart so that a case can put one odd field before
    // it and have nothing else wrong.
    const std::string figures = R"("gaps":1,"firstTry":0,"secondTry":0,"missed":0,"grade":0)";
    // The cases sit at the edges where two parsers may differ: a key given twice, null for a
    // field, escapes and a surrogate pair, -0 and 1.0 as the format, 2147483648 (one more than a
    // 32-bit int holds), and 2^63 against -2^63, of which only the second fits in 64 signed bits.
    const std::string lines[] = {
        good.substr(0, good.size() - 1),
        R"({"zorvin":1,"gaps":2,"firstTry":1,"secondTry":0,"missed":0,"grade":50})",
        R"({"zorvin":1,"gaps":2,"gaps":3,"firstTry":1,"secondTry":0,"missed":0,"grade":50})",
        R"({"zorvin":1,"pupil":null,"time":null,"timeSpentMs":null,"gapOutcomes":null,)" + figures +
            "}",
        R"({"zorvin":1,"pupil":"\u05d3\u05e0\u05d4 \"x\" \\ \ud83d\ude00","extra":{"a":[1,)"
        R"({"b":null}]},)" +
            figures + "}",
        R"({"zorvin":2,"gaps":1})",
        R"({"zorvin":"1","gaps":1})",
        R"({"zorvin":1.0,"gaps":1})",
        R"({"zorvin":-0,)" + figures + "}",
        R"({"zorvin":1})",
        R"({"zorvin":1,"gaps":-1,"firstTry":0,"secondTry":0,"missed":0,"grade":0})",
        R"({"zorvin":1,"gaps":2147483648,"firstTry":0,"secondTry":0,"missed":0,"grade":0})",
        R"({"zorvin":1,"gaps":1e400,"firstTry":0,"secondTry":0,"missed":0,"grade":0})",
        R"({"zorvin":1,"timeSpentMs":9223372036854775808,)" + figures + "}",
        R"({"zorvin":1,"timeSpentMs":-9223372036854775808,)" + figures + "}",
        R"({"zorvin":1,"pupil":5,)" + figures + "}",
        R"({"zorvin":1,"finished":1,)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":{},)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":[3],)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":[{"gap":1,"outcome":"won"}],)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":[{"gap":1}],)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":[{"gap":1,"outcome":5}],)" + figures + "}",
        R"({"zorvin":1,"gapOutcomes":[{"gap":1,"outcome":"missed","wrong":[2.5]}],)" + figures +
            "}",
        R"({"zorvin":1,"gapOutcomes":[{"gap":1,"outcome":"missed","wrong":3}],)" + figures + "}",
        R"({"zorvin":1,"gaps":1} trailing)",
        R"([{"zorvin":1}])",
        "{\"zorvin\":1,\"pupil\":\"\xFF\"," + figures + "}",
        R"({"zorvin":1,"pupil":"a)",
        "",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ResultRecord portable;
        ResultRecord fast;
        std::string portableWhy;
        std::string fastWhy;
        const bool portableRead = parseJsonLinePortable(line, portable, portableWhy);
        // No case says whether its line should be read, only that both readers agree. The portable
        // one sets the answer, so a change to its rules has to be made in the fast one too.
        ASSERT_EQ(parseJsonLineFast(line, fast, fastWhy), portableRead) << fastWhy;
        if (!portableRead) {
            // After a refusal the reasons must match word for word. What either record holds by
            // then is not compared.
            EXPECT_EQ(fastWhy, portableWhy);
            continue;
        }
        EXPECT_EQ(toJsonLine(fast), toJsonLine(portable));
    }
}
#endif

TEST(AppendFile, AddsToTheEndAndNeverCutsTheFile) {
    Sandbox box;
    const std::string path = box.io("results.jsonl");
    box.write(path, "earlier line\n");
    EXPECT_EQ(appendDurably(path, "one\n").message(), "");
    EXPECT_EQ(appendDurably(path, "two\n").message(), "");
    EXPECT_EQ(box.read(path), "earlier line\none\ntwo\n");
    // A missing folder is reported, not made.
    EXPECT_EQ(appendDurably(box.io("missing-dir/results.jsonl"), "x\n").message(),
              "No such file or directory");
    EXPECT_EQ(appendDurably(box.io(""), "x\n").message(), "Is a directory");
}

TEST(AppendFile, ARecordAfterOneCutShortStandsOnALineOfItsOwn) {
    Sandbox box;
    const std::string path = box.io("results.jsonl");
    // What a full disk left of a record: no line end.
    box.write(path, "{\"zorvin\":1,\"pupil\":\"A");
    // The file does not end in a line end, so one is added before the record. The torn text then
    // stays on a line of its own, and "whole" can be read.
    EXPECT_EQ(appendDurably(path, "whole\n").message(), "");
    // Now the file does end in a line end, and none is added, or a blank line would stand between
    // the records.
    EXPECT_EQ(appendDurably(path, "next\n").message(), "");
    EXPECT_EQ(box.read(path), "{\"zorvin\":1,\"pupil\":\"A\nwhole\nnext\n");
    // A new file and an empty one get no blank line first.
    const std::string fresh = box.io("fresh.jsonl");
    EXPECT_EQ(appendDurably(fresh, "one\n").message(), "");
    box.write(box.io("empty.jsonl"), "");
    EXPECT_EQ(appendDurably(box.io("empty.jsonl"), "one\n").message(), "");
    EXPECT_EQ(box.read(fresh), "one\n");
    EXPECT_EQ(box.read(box.io("empty.jsonl")), "one\n");
}

// A shared file that pupils may add to but not read (so that none reads another's results).
TEST(AppendFile, AFileThatMayOnlyBeWrittenStillTakesRecords) {
    Sandbox box;
    const std::string path = box.io("drop.jsonl");
    box.write(path, "earlier\n");
    // Opening it to read as well is refused, whoever runs the test (root's rights pass a chmod).
    const FaultyCalls rights(
        {{.call = Call::Open, .error = EACCES, .times = -1, .openFlags = O_RDWR}});
    // The fault strikes at every open for reading and writing (times is -1) and lets an open for
    // writing alone through, so both calls have to fall back to that.
    EXPECT_TRUE(checkAppendable(path).ok());
    EXPECT_TRUE(appendDurably(path, "mine\n").ok());
    EXPECT_EQ(rights.made(Call::Pread), 0);  // its end is never looked at
    EXPECT_EQ(box.read(path), "earlier\nmine\n");
}

// One failure to stage and what must come of it. The list of faults may not be empty, since the
// test looks at the first one to see that its call was made.
struct AppendFault {
    const char* name;
    std::vector<Fault> faults;
    const char* said;  // the reason given; "" when the record was kept
    int error;         // the error number behind it
    const char* after;
};

// What the system may do to one record, and what the pupil's run is told of it.
TEST(AppendFile, EveryFailureOfTheSystemIsToldAndNoneCutsTheFile) {
    // The record is "record\n", 7 bytes, so a write that takes 3 leaves "rec" and is reported as
    // ENOSPC though the system gave no error. A failed sync or close is reported even though the
    // bytes are in the file, since they may not have reached the disk. An interrupted call, a file
    // that cannot be synchronised and a lock that is never granted all count as success: the
    // record is kept.
    const AppendFault cases[] = {
        {"disk full",
         {{.call = Call::Write, .error = ENOSPC}},
         "No space left on device",
         ENOSPC,
         "earlier\n"},
        {"short write",
         {{.call = Call::Write, .bytes = 3}},
         "only 3 of 7 bytes written (is the disk full?)",
         ENOSPC,
         "earlier\nrec"},
        {"interrupted write", {{.call = Call::Write, .error = EINTR}}, "", 0, "earlier\nrecord\n"},
        {"interrupted open",
         {{.call = Call::Open, .error = EINTR, .times = 2}},
         "",
         0,
         "earlier\nrecord\n"},
        {"refused",
         {{.call = Call::Open, .error = EACCES, .times = -1}},
         "Permission denied",
         EACCES,
         "earlier\n"},
        {"sync failed",
         {{.call = Call::Fdatasync, .error = EIO}},
         "Input/output error",
         EIO,
         "earlier\nrecord\n"},
        {"cannot be synchronised",
         {{.call = Call::Fdatasync, .error = EINVAL}},
         "",
         0,
         "earlier\nrecord\n"},
        // A network file system tells of a lost write at the close.
        {"close failed",
         {{.call = Call::Close, .error = EIO}},
         "Input/output error",
         EIO,
         "earlier\nrecord\n"},
        {"interrupted close", {{.call = Call::Close, .error = EINTR}}, "", 0, "earlier\nrecord\n"},
        {"locked elsewhere for ever",
         {{.call = Call::Flock, .error = EWOULDBLOCK, .times = -1}},
         "",
         0,
         "earlier\nrecord\n"},
    };
    for (const AppendFault& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        const std::string path = box.io("results.jsonl");
        box.write(path, "earlier\n");
        Outcome appended;
        {
            // The faults last only to the end of this block, so reading the file back below meets
            // the real system.
            const FaultyCalls calls(c.faults);
            appended = appendDurably(path, "record\n");
            // Without this a case could pass because the code no longer makes the call that was
            // meant to fail.
            EXPECT_GT(calls.made(c.faults.front().call), 0);
        }
        EXPECT_EQ(appended.message(), c.said);
        if (!appended) {
            EXPECT_EQ(appended.failure().error(), c.error);
        }
        // Whatever went wrong, "earlier\n" is still at the start: no failure may cost a record
        // already in the file.
        EXPECT_EQ(box.read(path), c.after);
    }
}

// A full disk that takes part of a record: the next record stands on a line of its own, and the
// reader gives the whole ones.
TEST(ResultsLog, ARecordCutShortCostsThatRecordAlone) {
    Sandbox box;
    const std::string path = box.io("class.jsonl");
    ResultsLog log(path, "Dana", "lab");
    ASSERT_TRUE(log.checkOpen().ok());
    ExerciseRecord record;
    record.passagePath = "lessons/GINA.TXT";
    record.gaps = 1;
    {
        // The first record gets 20 bytes into the file and stops there, with no line end.
        const FaultyCalls full({{.call = Call::Write, .bytes = 20}});
        log.append(record);
    }
    {
        // The second is refused outright and leaves nothing behind, so the file still ends in the
        // torn 20 bytes when the third comes.
        const FaultyCalls full({{.call = Call::Write, .error = ENOSPC}});
        log.append(record);
    }
    log.append(record);
    const Outcome kept = log.kept();
    ASSERT_FALSE(kept.ok());
    EXPECT_EQ(kept.failure().error(), ENOSPC);
    const std::string said = kept.message();
    // The reason kept is that of the first failure, "only 20 of", not the later refusal, while the
    // count in the message covers both lost records.
    EXPECT_EQ(said.rfind(path + ": cannot write: only 20 of ", 0), 0U) << said;
    EXPECT_NE(said.find(" bytes written (is the disk full?) (2 results not kept)"),
              std::string::npos)
        << said;
    const std::string text = box.read(path);
    // Two line ends: one put after the torn record by the append that succeeded, and one that
    // closes the whole record.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    std::string warnings;
    const std::vector<ResultRecord> records = read(text, warnings);
    ASSERT_EQ(records.size(), 1U) << warnings;
    EXPECT_EQ(records[0].file, "lessons/GINA.TXT");
}

// Only a regular file takes results; what is not one is refused without waiting on it, before
// and at every record.
TEST(AppendFile, OnlyARegularFileTakesRecordsAndNoneIsWaitedOn) {
    Sandbox box;
    const std::string fifo = box.io("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string readFifo = box.io("read-fifo");
    ASSERT_EQ(::mkfifo(readFifo.c_str(), 0666), 0);
    // Opened without blocking, since a plain open for reading would wait here for a writer. With a
    // reader present, opening the pipe for writing succeeds, so the refusal has to come from the
    // kind of file and not from a failed open.
    const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    constexpr const char* kNotRegular = "not a regular file (only a regular file takes results)";
    const std::pair<std::string, std::string> cases[] = {
        {box.io("missing-dir/r.jsonl"), "No such file or directory"},
        {box.io(""), "Is a directory"},
        {fifo, kNotRegular},      // nobody reads it
        {readFifo, kNotRegular},  // somebody does
        {"/dev/null", kNotRegular},
        {box.io("new.jsonl"), ""},
    };
    // The check and the append must give the same reason, for a path may change between the check
    // at the start and a later record.
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(checkAppendable(path).message(), reason) << path;
        EXPECT_EQ(appendDurably(path, "x\n").message(), reason) << path;
    }
    ::close(reader);
    // A single "x\n" shows that the check before the append made the file without writing to it.
    EXPECT_EQ(box.read(box.io("new.jsonl")), "x\n");
    // Checking makes a missing file and leaves an existing one as it was.
    EXPECT_EQ(checkAppendable(box.io("made.jsonl")).message(), "");
    EXPECT_TRUE(fs::exists(box.io("made.jsonl")));
    EXPECT_EQ(checkAppendable(box.io("new.jsonl")).message(), "");
    EXPECT_EQ(box.read(box.io("new.jsonl")), "x\n");
}

TEST(ResultsLog, AFailedWriteIsToldOnceWithHowManyWereLost) {
    Sandbox box;
    ResultsLog lost(box.io("no-such-dir/r.jsonl"), "Dana", "lab");
    // An append returns nothing, so a failure does not stop the exercise. The log remembers it
    // until kept() is asked.
    lost.append(ExerciseRecord{});
    lost.append(ExerciseRecord{});
    EXPECT_EQ(lost.kept().message(),
              box.io("no-such-dir/r.jsonl") +
                  ": cannot write: No such file or directory (2 results not kept)");
    ResultsLog kept(box.io("r.jsonl"), "Dana", "lab");
    kept.append(ExerciseRecord{});
    EXPECT_EQ(kept.kept().message(), "");
    // The name is the teacher's, but may hold anything: it reaches the terminal escaped.
    ResultsLog odd(box.io("no\x1b[31mdir/r.jsonl"), "Dana", "lab");
    // The doubled backslash stands for the visible characters \x1b, which the message must show in
    // place of the escape byte.
    const std::string shown =
        box.io("no\\x1b[31mdir/r.jsonl") + ": cannot write: No such file or directory";
    EXPECT_EQ(odd.checkOpen().message(), shown);
    odd.append(ExerciseRecord{});
    // The same text as from the check, with the count added: "1 result" here, "2 results" above.
    EXPECT_EQ(odd.kept().message(), shown + " (1 result not kept)");
    EXPECT_EQ(kept.checkOpen().message(), "");
}

// Many pupils' machines append to one file in a shared folder at once: every record arrives
// whole, none lost, none interleaved with another.
TEST(ResultsLog, TwentyProcessesAppendingAThousandRecordsEachLoseNone) {
    constexpr int kProcesses = 20;
    constexpr int kRecords = 1000;
    Sandbox box;
    const std::string path = box.io("class.jsonl");
    // Filled in before the processes are started, so each child has its own copy and changes only
    // the time spent in it.
    ExerciseRecord record;
    record.passagePath = "lessons/GINA.TXT";
    record.title = "ריקה תניג"_cp;
    record.gaps = 4;
    for (int g = 1; g <= record.gaps; ++g) {
        record.gapRecords.push_back(
            {g, GapOutcome::Missed, {3, 2}, std::string(std::string_view("םיערז לש הפוקפוק"_cp))});
    }
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves by _exit, so it neither returns into the test runner nor runs the
        // destructors of this scope, box's among them, while the others are still writing. Its
        // exit status tells the parent whether every record was kept.
        if (pid == 0) {
            ResultsLog log(path, "pupil" + std::to_string(p), "lab");
            for (int i = 0; i < kRecords; ++i) {
                // The loop number goes in as the time spent. With the pupil's name it makes each
                // of the 20,000 records different, so a lost or doubled one can be told.
                record.timeSpentMs = static_cast<std::uint32_t>(i);
                log.append(record);
            }
            ::_exit(log.kept().ok() ? 0 : 1);
        }
        children.push_back(pid);
    }
    // All children must have ended before the file is read, or records still on their way would
    // look lost.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Every line must be one whole record: one start, its own end, and the pupil and number
    // it was written with. Every 50th is read through the report's reader as well.
    const std::string text = box.read(path);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    std::set<std::pair<std::string, std::string>> seen;
    std::istringstream lines(text);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        // Searched from the end with no position given, so the last record start on the line must
        // be at 0. A second record run into this one would be found further on and fail.
        ASSERT_EQ(line.rfind(kRecordStart), 0U) << line;
        ASSERT_EQ(line.back(), '}') << line;
        // One brace opens the record and one each of its 4 gap outcomes, which makes 5.
        ASSERT_EQ(std::count(line.begin(), line.end(), '{'), 5) << line;
        // The text after "key": up to the next of end.
        const auto field = [&](const std::string& key, char end) {
            const auto at = line.find("\"" + key + "\":");
            // Skips the key, its two quotes and the colon: for "pupil" that is 5 + 3 = 8
            // characters. The search for the end starts one further on, so that a value's own
            // opening quote is not taken for its closing one. That quote stays in the result,
            // which does no harm when values are only compared.
            const auto from = at + key.size() + 3;
            return at == std::string::npos ? std::string()
                                           : line.substr(from, line.find(end, from + 1) - from);
        };
        seen.insert({field("pupil", '"'), field("timeSpentMs", ',')});
        // Parsing every 50th line comes to 400 of the 20,000, while the plain text checks above
        // cover them all.
        if (n % 50 == 0) {
            std::string warnings;
            const auto records = read(line, warnings);
            ASSERT_EQ(records.size(), 1U) << warnings;
            ASSERT_TRUE(records[0].gapOutcomes);
            EXPECT_EQ(records[0].gapOutcomes->size(), 4U);
        }
    }
    EXPECT_EQ(n, std::size_t{kProcesses} * kRecords);
    // The number of lines alone would miss one record lost and another written twice. The set
    // holds each pair once, so it reaches 20,000 only if all of them are there.
    EXPECT_EQ(seen.size(), std::size_t{kProcesses} * kRecords);
}

}  // namespace
}  // namespace zorvin::test
