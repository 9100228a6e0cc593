// The teacher's report: a scripted class works through one passage with known choices, its
// records go through the results file's form, and the report's tables come out exactly.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Report.h"
#include "app/ReportFormat.h"
#include "app/ReportTables.h"
#include "app/ResultRecord.h"
#include "app/ResultsReader.h"
#include "app/RunZorvin.h"
#include "exercise/ExercisePlatform.h"
#include "exercise/PassageFixture.h"
#include "exercise/QuestionLoop.h"
#include "model/Program.h"
#include "screen/Cp862.h"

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

}  // namespace
}  // namespace zorvin::test
