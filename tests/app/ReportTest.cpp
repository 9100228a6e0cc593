// The teacher's report: a scripted class works through one passage with known choices, its
// records go through the results file's form, and the report's tables come out exactly.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "exercise/ExercisePlatform.h"
#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "model/Program.h"
#include "results/Report.h"
#include "results/ReportFiles.h"
#include "results/ReportFormat.h"
#include "results/ReportRows.h"
#include "results/ReportTables.h"
#include "results/ResultRecord.h"
#include "results/ResultsReader.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

constexpr int kAnyKey = ' ';
constexpr int kEsc = 27;

std::string cp(std::string_view s) {
    return std::string(s);
}

// Three gaps; every right answer holds "ןוכנ" (correct), every wrong one "תועט" or "רקש", so
// that the scripted platform finds them in their windows.
PassageBuilder classPassage() {
    PassageBuilder b;
    b.title(cp("קריה תניג"_cp));
    b.line("a []one[1] b").line("c []two[2] d").line("e []three[3] f");
    b.gap(cp("ןוכנ םירז."_cp), cp("תועט."_cp), cp("רקש."_cp));
    b.gap(cp("ןוכנ םימ."_cp), cp("תועט."_cp), cp("רקש."_cp));
    b.gap(cp("ןוכנ שמש."_cp), cp("תועט."_cp), cp("רקש."_cp));
    return b;
}

// One pupil's exercise, its record in the file's form.
std::string exerciseLine(const std::string& pupil, const std::string& time,
                         std::initializer_list<int> keys) {
    ExercisePlatform platform;
    platform.answerMarks = {"", cp("ןוכנ"_cp), cp("תועט"_cp), cp("רקש"_cp)};
    Program program(platform);
    classPassage().into(program);
    std::string line;
    program.exerciseEnded = [&](const ExerciseRecord& r) {
        line = toJsonLine(toResultRecord(r, {time, pupil, "lab"}));
    };
    platform.type(keys);
    runExercise(program);
    EXPECT_TRUE(platform.keys.empty()) << pupil;
    return line;
}

std::string classResults() {
    std::string file;
    file += exerciseLine("dana", "2026-12-22T09:01:00+02:00",
                         {kRight, kAnyKey,                     // 1: first try
                          kWrong2, kAnyKey, kRight, kAnyKey,   // 2: second, after 2
                          kWrong3, kAnyKey, kWrong2, kAnyKey,  // 3: missed, 3 then 2
                          kAnyKey, kAnyKey, 'k'});
    file += exerciseLine("yoni", "2026-12-22T09:02:00+02:00",
                         {kWrong3, kAnyKey, kRight, kAnyKey,   // 1: second, after 3
                          kWrong3, kAnyKey, kWrong2, kAnyKey,  // 2: missed, 3 then 2
                          kRight, kAnyKey,                     // 3: first try
                          kAnyKey, kAnyKey, 'k'});
    file += exerciseLine("noa", "2026-12-22T09:03:00+02:00",
                         {kRight, kAnyKey,                    // 1: first try
                          kWrong2, kAnyKey, kRight, kAnyKey,  // 2: second, after 2
                          kWrong3, kAnyKey, kRight, kAnyKey,  // 3: second, after 3
                          kAnyKey, kAnyKey, 'k'});
    // Left on gap 1 after one wrong try: every gap not reached.
    file +=
        exerciseLine("eli", "2026-12-22T09:04:00+02:00", {kWrong2, kAnyKey, kEsc, 'f', kAnyKey});
    // Written before gap outcomes were kept.
    file += R"({"zorvin":1,"time":"2026-12-21T10:00:00+02:00","pupil":"avi","machine":"lab",)"
            R"("file":"/nonexistent/FIXTURE.TXT","title":"גינת הירק","finished":true,"gaps":3,)"
            R"("firstTry":3,"secondTry":0,"missed":0,"grade":100,"timeSpentMs":61000})"
            "\n";
    return file;
}

std::string reportOf(const std::string& results, bool csv) {
    Sandbox box;
    const std::string path = box.io("class.jsonl");
    box.write(path, results);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runReport({path}, csv, out, err), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

// The lines of text from the one starting with first, up to a blank line.
std::string section(const std::string& text, const std::string& first) {
    const auto start = text.find(first);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = text.find("\n\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

TEST(Report, AScriptedClassGivesExactlyTheGapTable) {
    const std::string report = reportOf(classResults(), false);
    // Gap 2: credit 2 of 6; gap 3: 3 of 6; gap 1: 5 of 6. The older record is left out.
    EXPECT_EQ(
        section(report, "Gaps of"),
        "Gaps of FIXTURE.TXT, hardest first: 4 exercises (1 older record without gap "
        "outcomes not counted)\n"
        "  Gap  1st try  2nd try  Missed  Not reached  Most chosen wrong answer  Answer\n"
        "    2        0        2       1            1  2 (3 times)               מים נכון\n"
        "    3        1        1       1            1  3 (2 times)               שמש נכון\n"
        "    1        2        1       0            1  2 and 3 (1 each)          זרים נכון\n");
}

TEST(Report, TheOlderRecordCountsInTheTotals) {
    const std::string report = reportOf(classResults(), false);
    EXPECT_EQ(section(report, "Passage FIXTURE.TXT"),
              "Passage FIXTURE.TXT: 5 exercises by 5 pupils, average grade 53%; גינת הירק\n"
              "  When              Finished  Gaps  1st try  2nd try  Missed  Grade  Time  Pupil\n"
              "  2026-12-21 10:00  yes          3        3        0       0   100%  1:01  avi\n"
              "  2026-12-22 09:01  yes          3        1        1       1    50%  0:00  dana\n"
              "  2026-12-22 09:02  yes          3        1        1       1    50%  0:00  yoni\n"
              "  2026-12-22 09:03  yes          3        1        2       0    66%  0:00  noa\n"
              "  2026-12-22 09:04  left         3        0        0       0     0%  0:00  eli\n");
    EXPECT_EQ(section(report, "Pupil avi"),
              "Pupil avi: 1 exercise, average grade 100%\n"
              "  When              Passage      Finished  Gaps  1st try  2nd try  Missed  Grade  "
              "Time  Title\n"
              "  2026-12-21 10:00  FIXTURE.TXT  yes          3        3        0       0   100%  "
              "1:01  גינת הירק\n");
    // Pupils in name order.
    EXPECT_LT(report.find("Pupil avi"), report.find("Pupil dana"));
    EXPECT_LT(report.find("Pupil noa"), report.find("Pupil yoni"));
}

TEST(Report, PupilsInNameOrderWhateverTheirCapitals) {
    std::string results;
    // Hebrew names after the Latin ones, on every platform whatever the sign of char.
    for (const char* pupil : {"נועה", "dana", "Yoni", "Avi", "אבי", "avi", "noa"}) {
        ResultRecord r;
        r.pupil = pupil;
        results += toJsonLine(r);
    }
    std::ostringstream warnings;
    ReportCounter counter;
    for (const ResultRecord& r : readResults(results, "r", warnings)) {
        counter.add(r);
    }
    counter.finish();
    std::vector<std::string> names;
    for (const std::uint32_t n : counter.pupilOrder()) {
        names.push_back(counter.pupils()[n].pupil);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Avi", "avi", "dana", "noa", "Yoni", "אבי", "נועה"}));
}

TEST(Report, TheSameTablesAsCsv) {
    const std::string csv = reportOf(classResults(), true);
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0U);
    EXPECT_NE(csv.find("pupil,time,machine,file,title,finished,gaps,first try,second try,missed,"
                       "grade,seconds\r\n"
                       "avi,2026-12-21T10:00:00+02:00,lab,/nonexistent/FIXTURE.TXT,גינת הירק,yes,"
                       "3,3,0,0,100,61\r\n"
                       "dana,"),
              std::string::npos)
        << csv;
    EXPECT_EQ(section(csv, "file,title,gap"),
              "file,title,gap,first try,second try,missed,not reached,wrong 2 chosen,wrong 3 "
              "chosen,most chosen wrong,answer\r\n"
              "FIXTURE.TXT,גינת הירק,2,0,2,1,1,3,1,2,מים נכון\r\n"
              "FIXTURE.TXT,גינת הירק,3,1,1,1,1,1,2,3,שמש נכון\r\n"
              "FIXTURE.TXT,גינת הירק,1,2,1,0,1,1,1,2 3,זרים נכון\r\n");
}

TEST(Report, TextsFromTheFileCannotReachATerminalOrASpreadsheetAsCommands) {
    ResultRecord r;
    r.time = "2026-12-22T09:00:00+02:00";
    r.pupil = "=HYPERLINK(\"x\")\x1B]0;owned\x07";
    r.file = "a, \"b\".TXT";
    r.title =
        "t\x9B"
        "2J";
    r.gaps = 1;
    const std::string line = toJsonLine(r);
    const std::string text = reportOf(line, false);
    EXPECT_EQ(text.find('\x1B'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos);
    EXPECT_NE(text.find("Pupil =HYPERLINK(\"x\")\uFFFD]0;owned\uFFFD"), std::string::npos) << text;
    const std::string csv = reportOf(line, true);
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"x\"\")\uFFFD]0;owned\uFFFD\","), std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",\"a, \"\"b\"\".TXT\","), std::string::npos) << csv;
}

TEST(Report, FilesThatCannotBeReadAndCutLastLines) {
    Sandbox box;
    const std::string good =
        exerciseLine("dana", "2026-12-22T09:01:00+02:00",
                     {kRight, kAnyKey, kRight, kAnyKey, kRight, kAnyKey, kAnyKey, kAnyKey, 'k'});
    const std::string path = box.io("class.jsonl");
    box.write(path, good + good.substr(0, 40));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runReport({path, box.io("missing.jsonl")}, false, out, err), 1);
    EXPECT_EQ(err.str(), "zorvin: " + path +
                             ":2: warning: the last record is cut off (its writing was "
                             "interrupted); skipped\n"
                             "zorvin: " +
                             box.io("missing.jsonl") +
                             ": cannot open for reading: No such file or directory\n");
    EXPECT_NE(out.str().find("Pupil dana: 1 exercise, average grade 100%"), std::string::npos);

    std::ostringstream none;
    EXPECT_EQ(runReport({box.io("missing.jsonl")}, false, none, err), 1);
    EXPECT_EQ(none.str(), "No results recorded.\n");
}

// A pupil's and a passage's average is rounded, not cut: 66 and 67 make 67, and 0, 0 and 1
// make 0 (an average of a third).
TEST(Report, AveragesAreRoundedToTheNearestPercent) {
    const struct {
        std::vector<int> grades;
        int average;
    } cases[] = {{{66, 67}, 67}, {{0, 1}, 1}, {{0, 0, 1}, 0}, {{50, 50, 51}, 50}, {{99, 100}, 100}};
    for (const auto& c : cases) {
        std::string results;
        std::string trace;
        for (const int grade : c.grades) {
            ResultRecord r;
            r.pupil = "dana";
            r.file = "A.TXT";
            r.gaps = 50;
            r.grade = grade;
            results += toJsonLine(r);
            trace += std::to_string(grade) + " ";
        }
        SCOPED_TRACE(trace);
        const std::string report = reportOf(results, false);
        const std::string average = ", average grade " + std::to_string(c.average) + "%";
        EXPECT_NE(report.find("Pupil dana: " + std::to_string(c.grades.size()) + " exercises" +
                              average + "\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("by 1 pupil" + average + ";"), std::string::npos) << report;
    }
}

// Bidirectional controls in a name would turn the rest of the teacher's line around on a
// terminal that lays text out by the Unicode rules ("average grade 75%" read "%57 ..."): they
// are shown as U+FFFD in the text and in the CSV.
TEST(Report, BidiControlsInNamesCannotTurnTheLineAround) {
    for (const char* control : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066",
                                "\u2067", "\u2068", "\u2069", "\u200E", "\u200F", "\u061C"}) {
        ResultRecord r;
        r.pupil = std::string(control) + "Dana";
        r.file = std::string("A") + control + ".TXT";
        r.title = std::string("t") + control;
        r.gaps = 4;
        r.firstTry = 3;
        r.missed = 1;
        r.grade = 75;
        r.gapOutcomes = std::vector<RecordedGap>{{1, GapOutcome::FirstTry, {}, control}};
        const std::string line = toJsonLine(r);
        const std::string text = reportOf(line, false);
        const std::string csv = reportOf(line, true);
        EXPECT_EQ(text.find(control), std::string::npos) << text;
        EXPECT_EQ(csv.find(control), std::string::npos) << csv;
        EXPECT_NE(text.find("Pupil \uFFFDDana: 1 exercise, average grade 75%\n"), std::string::npos)
            << text;
        EXPECT_NE(csv.find("\r\n\uFFFDDana,"), std::string::npos) << csv;
    }
}

// However many chunks the rows are sorted in and merged from, the report is the one of a
// single chunk, byte for byte: records of many pupils and passages, out of time order, some of
// the same time (which keep the order they were read in).
TEST(Report, RowsMergedFromManyChunksPrintAsFromOne) {
    std::string results = classResults();
    const char* pupils[] = {"Noa", "noa", "avi", "אבי"};
    const char* files[] = {"x/B.TXT", "A.TXT", "y/B.TXT"};
    for (int i = 0; i < 40; ++i) {
        ResultRecord r;
        r.pupil = pupils[i % 4];
        r.machine = i % 2 == 0 ? "lab" : "room-2";
        r.file = files[i % 3];
        r.title = i % 5 == 0 ? "other" : "t";
        r.time = "2026-12-" + std::to_string(10 + (i * 7) % 11) + "T09:00:00+02:00";
        r.finished = i % 3 != 0;
        r.gaps = 2;
        r.firstTry = i % 3;
        r.secondTry = i % 3 == 2 ? 0 : 1;
        r.grade = (2 * r.firstTry + r.secondTry) * 25;
        r.timeSpentMs = 1000L * i * 97;
        if (i % 4 != 3) {
            r.gapOutcomes = std::vector<RecordedGap>{
                {1, GapOutcome::FirstTry, {}, "one " + std::to_string(i)},
                {2, i % 2 == 0 ? GapOutcome::Missed : GapOutcome::SecondTry, {3, 2}, "two"}};
        }
        results += toJsonLine(r);
    }
    auto print = [&](std::size_t chunkRows, bool csv) {
        ReportCounter counter(csv ? RowOrders::PupilsOnly : RowOrders::PupilsAndPassages,
                              memorySpill, chunkRows);
        std::ostringstream warnings;
        ResultsReader reader("r", warnings, [&](const ResultRecord& r) { counter.add(r); });
        reader.feed(results);
        reader.finish();
        counter.finish();
        std::ostringstream out;
        if (csv) {
            printReportCsv(counter, out);
        } else {
            printReportText(counter, out);
        }
        return out.str();
    };
    for (const bool csv : {false, true}) {
        const std::string one = print(1000, csv);
        ASSERT_EQ(one, reportOf(results, csv));
        for (const std::size_t chunkRows : {1, 2, 7}) {
            EXPECT_EQ(print(chunkRows, csv), one) << chunkRows << (csv ? " csv" : " text");
        }
    }
}

// A row kept in the spill comes back as it went in, whatever its numbers and its time: the
// extremes of each field, times that are not of the packed form (empty, odd, and longer than
// the buffer a run is read back through).
TEST(Report, RowsComeBackFromTheSpillAsTheyWentIn) {
    using I32 = std::numeric_limits<std::int32_t>;
    using I64 = std::numeric_limits<std::int64_t>;
    const std::string longTime(200000, '9');
    struct Case {
        std::uint64_t seq;
        std::int64_t timeSpentMs;
        std::uint32_t id;
        std::int32_t figure;
        bool finished;
        std::string time;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, false, "2026-12-22T09:30:05+02:00"},
        {std::numeric_limits<std::uint64_t>::max(), I64::max(), 0xFFFFFFFFU, I32::max(), true,
         "9999-99-99T99:99:99-99:99"},
        {127, I64::min(), 128, I32::min(), false, ""},
        {128, -1, 1U << 31, -1, true, "yesterday"},
        {1U << 14, -64, 16383, 64, false, longTime},
        {5, 1, 7, -64, true, "2026-12-22T09:30:05Z"},
    };
    auto rowOf = [](const Case& c) {
        ReportRow r;
        r.seq = c.seq;
        r.timeSpentMs = c.timeSpentMs;
        r.pupil = c.id;
        r.passage = c.id ^ 1U;
        r.path = c.id / 3;
        r.machine = ~c.id;
        r.gaps = c.figure;
        r.firstTry = c.figure / 2;
        r.secondTry = -(c.figure / 3);
        r.missed = c.figure ^ 5;
        r.grade = c.figure / 7;
        r.finished = c.finished;
        r.time = c.time;
        r.timePacked = packedTime(r.time, r.timeKey);
        return r;
    };
    auto said = [](const ReportRow& r) {
        std::ostringstream out;
        out << r.seq << " " << r.timeSpentMs << " " << r.pupil << " " << r.passage << " " << r.path
            << " " << r.machine << " " << r.gaps << " " << r.firstTry << " " << r.secondTry << " "
            << r.missed << " " << r.grade << " " << r.finished << " " << r.timePacked << " "
            << r.timeKey << " " << r.time;
        return out.str();
    };
    auto sorted = [&](std::size_t chunkRows) {
        // All in one group: the order is that of time, then of seq.
        RowSorter sorter([](const ReportRow&) { return 0U; }, {}, memorySpill, chunkRows);
        for (const Case& c : cases) {
            sorter.add(rowOf(c));
        }
        std::vector<std::string> rows;
        sorter.forEach([&](const ReportRow& r) { rows.push_back(said(r)); });
        return rows;
    };
    const std::vector<std::string> inMemory = sorted(100);
    ASSERT_EQ(inMemory.size(), cases.size());
    for (const std::size_t chunkRows : {1, 2, 4}) {
        EXPECT_EQ(sorted(chunkRows), inMemory) << chunkRows;
    }
}

// Only times of the one form get a number, and numbers sort as the texts do: a time one
// place off the form is sorted as text instead.
TEST(Report, OnlyTimesOfTheirFormArePackedAndTheirNumbersSortAsTheText) {
    const std::string good = "2026-12-22T09:30:05+02:00";
    std::uint64_t key = 0;
    ASSERT_TRUE(packedTime(good, key));
    std::vector<std::string> unpacked = {good.substr(1), good + "0", "2026-12-22T09:30:05Z"};
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const char c : {'x', '5', '-', ':', 'T', ' '}) {
            std::string t = good;
            t[at] = c;
            // A digit for a digit, or the other sign of the zone, is still of the form.
            const bool digit = good[at] >= '0' && good[at] <= '9';
            if ((digit && c == '5') || c == good[at] || (at == 19 && c == '-')) {
                continue;
            }
            unpacked.push_back(t);
        }
    }
    for (const std::string& t : unpacked) {
        EXPECT_FALSE(packedTime(t, key)) << t;
    }
    const std::vector<std::string> inOrder = {
        "0000-00-00T00:00:00+00:00", "2026-12-22T09:30:05+02:00", "2026-12-22T09:30:05+02:01",
        "2026-12-22T09:30:05-00:00", "2026-12-22T09:30:06+00:00", "9999-99-99T99:99:99-99:99"};
    std::uint64_t last = 0;
    for (std::size_t k = 0; k < inOrder.size(); ++k) {
        ASSERT_TRUE(packedTime(inOrder[k], key)) << inOrder[k];
        if (k > 0) {
            EXPECT_LT(last, key) << inOrder[k];
        }
        last = key;
    }
}

// Folders stand for every results file under them, read in order of their paths: records of
// the same time keep that order. Other files in them are left alone.
TEST(Report, FoldersAreReadFileByFileInOrderOfName) {
    Sandbox box;
    auto record = [](int grade) {
        ResultRecord r;
        r.time = "2026-12-22T09:00:00+02:00";
        r.pupil = "dana";
        r.file = "A.TXT";
        r.gaps = 1;
        r.grade = grade;
        return toJsonLine(r);
    };
    box.write(box.io("class/b/2.jsonl"), record(20));
    box.write(box.io("class/a.JSONL"), record(10));
    box.write(box.io("class/b/1.jsonl"), record(15));
    box.write(box.io("class/c.jsonl"), record(30));
    box.write(box.io("class/notes.txt"), "not a results file\n");
    box.write(box.io("more.jsonl"), record(40));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runReport({box.io("class"), box.io("more.jsonl")}, true, out, err), 0);
    EXPECT_EQ(err.str(), "");
    std::vector<std::string> grades;
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line != "\r") {
        grades.push_back(line.substr(line.rfind(",1,0,0,0,") + 9, 2));
    }
    EXPECT_EQ(grades, (std::vector<std::string>{"10", "15", "20", "30", "40"}));
}

// Only regular files are read: a pipe nobody writes to or a device such as /dev/zero would
// keep the report waiting or reading for ever.
TEST(Report, WhatIsNotARegularFileIsRefusedUnread) {
    Sandbox box;
    const std::string fifo = box.io("pipe.jsonl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runReport({path}, false, out, err), 1);
        EXPECT_EQ(err.str(),
                  "zorvin: " + path + ": cannot read: not a regular file (a device or a pipe)\n");
        EXPECT_EQ(out.str(), "No results recorded.\n");
    }
}

// The rows of a large report wait in a temporary file: what is written reads back from any
// place, and the file has no name left in TMPDIR to be found or to stay behind.
TEST(Report, TheTemporaryFileOfRowsReadsBackAndLeavesNoName) {
    Sandbox box;
    const std::string dir = box.io("tmp");
    std::filesystem::create_directories(dir);
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    std::unique_ptr<RowSpill> spill = temporaryFileSpill();
    if (before != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += std::to_string(i) + ",";
    }
    spill->write(bytes.substr(0, 1000));
    spill->write(bytes.substr(1000));
    std::string back(20, '\0');
    for (const std::size_t at : {std::size_t{0}, std::size_t{995}, bytes.size() - 20}) {
        ASSERT_EQ(spill->read(at, back.data(), back.size()), back.size());
        EXPECT_EQ(back, bytes.substr(at, 20));
    }
    EXPECT_EQ(spill->read(bytes.size(), back.data(), back.size()), 0U);

    ::setenv("TMPDIR", box.io("no-such-dir").c_str(), 1);
    EXPECT_THROW(temporaryFileSpill(), std::runtime_error);
    if (before != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace zorvin::test
