// Results through the built program: the record an exercise leaves in the results file holds
// the figures its board showed, for a finished and for a left exercise; without --results
// nothing is written; a file that cannot be written never stops the pupil.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "exercise/ExerciseTexts.h"
#include "platform/Host.h"
#include "platform/SafeText.h"
#include "results/ResultRecord.h"
#include "text/Cp862.h"

namespace zorvin::test {
namespace {

// The title in reading order, and as stored (visual order) in the file; wider than 40, for
// the 80-column board.
const std::string kTitle = "גינת הירק היפה של כיתה ד בחצר בית הספר שלנו";
const std::string kStoredTitle = "ונלש רפסה תיב רצחב ד התיכ לש הפיה קריה תניג";

class ResultsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        box_.write(box_.cwd() / "kelvra.2", "An opening text\r\n");
        box_.write(box_.cwd() / "kelvra.hlp", "A help text\r\n");
        const std::vector<std::string> lines = {
            utf8ToCp862(kStoredTitle),
            "          after []region[1] before",
            "          x []second[2] y",
            "^^^",
            "RIGHT.1 [1]",
            "WRONGA.2",
            "WRONGB.3",
            "[2]",
            "RIGHT.1",
            "WRONGA.2",
            "WRONGB.3",
            "^^^",
            "the end",
        };
        box_.writeLines(box_.cwd() / "lessons" / "A.TXT", lines);
    }

    struct Run {
        int code = -1;
        std::string err;
        std::vector<Dump> dumps;
    };
    // The opening sequence, Enter in the menu, then keys.
    Run run(const std::string& keys, std::vector<std::string> extra = {}) {
        box_.write(box_.io("keys"), "Space Space Space Enter " + keys + "\n");
        std::remove(box_.io("screen").c_str());
        std::vector<std::string> args = {"--display=headless", "--keys=" + box_.io("keys"),
                                         "--screen=" + box_.io("screen"),
                                         "--events=" + box_.io("events")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("lessons");
        const RunResult r = runZorvin(box_, args);
        return {r.exitCode, r.err, readDumps(box_.read(box_.io("screen")))};
    }
    // The window (1-3) showing answer on the last screen snapped.
    static int windowShowing(const std::vector<Dump>& dumps, const std::string& answer) {
        for (int i = 1; dumps.size() > 0 && i <= 3; ++i) {
            if (dumps.back()[static_cast<std::size_t>(15 + 2 * i)].find(answer) !=
                std::string::npos) {
                return i;
            }
        }
        return 0;
    }
    // The keys that answer gap 1 right at once, and those of gap 2's right and first wrong
    // windows, read from runs that stop at each gap.
    void findWindows() {
        const std::vector<Dump> atGap1 = run("snap").dumps;
        right1_ = std::to_string(windowShowing(atGap1, "RIGHT."));
        wrong1_ = std::to_string(windowShowing(atGap1, "WRONGB."));
        const std::vector<Dump> atGap2 = run(right1_ + " Space snap").dumps;
        right2_ = std::to_string(windowShowing(atGap2, "RIGHT."));
        wrong2_ = std::to_string(windowShowing(atGap2, "WRONGA."));
        ASSERT_NE(right1_, "0");
        ASSERT_NE(wrong1_, "0");
        ASSERT_NE(right2_, "0");
        ASSERT_NE(wrong2_, "0");
    }
    std::vector<ResultRecord> records(const std::string& path) const {
        std::vector<ResultRecord> out;
        std::istringstream lines(box_.read(path));
        for (std::string line; std::getline(lines, line);) {
            std::string why;
            auto r = parseJsonLine(line, why);
            EXPECT_TRUE(r) << why << ": " << line;
            if (r) {
                out.push_back(std::move(*r));
            }
        }
        return out;
    }
    // The board's five figures as it showed them, each right before its label.
    static void expectBoard(const Dump& board, const ResultRecord& r) {
        EXPECT_TRUE(dumpHas(board, std::to_string(r.gaps) + cp862ToUtf8(texts::totalLabel())));
        EXPECT_TRUE(
            dumpHas(board, std::to_string(r.firstTry) + cp862ToUtf8(texts::firstTryLabel())));
        EXPECT_TRUE(
            dumpHas(board, std::to_string(r.secondTry) + cp862ToUtf8(texts::secondTryLabel())));
        EXPECT_TRUE(dumpHas(board, std::to_string(r.missed) + cp862ToUtf8(texts::failedLabel())));
        EXPECT_TRUE(dumpHas(board, std::to_string(r.grade) + cp862ToUtf8(texts::gradeLabel())));
    }
    std::vector<Event> events() const { return readEvents(box_.read(box_.io("events"))); }

    Sandbox box_;
    std::string right1_;
    std::string wrong1_;
    std::string right2_;
    std::string wrong2_;
};

TEST_F(ResultsRun, AFinishedExerciseRecordsWhatItsBoardShows) {
    findWindows();
    const std::string results = box_.io("class.jsonl");
    const Run r =
        run(right1_ + " Space " + wrong2_ + " Space " + right2_ + " Space Space snap Space k Esc f",
            {"--results=" + results, "--pupil=Dana"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.dumps.size(), 1U);
    const auto recs = records(results);
    ASSERT_EQ(recs.size(), 1U);
    const ResultRecord& rec = recs[0];
    expectBoard(r.dumps[0], rec);
    EXPECT_TRUE(rec.finished);
    EXPECT_EQ(rec.gaps, 2);
    EXPECT_EQ(rec.firstTry, 1);
    EXPECT_EQ(rec.secondTry, 1);
    EXPECT_EQ(rec.missed, 0);
    EXPECT_EQ(rec.grade, 75);
    EXPECT_EQ(rec.pupil, "Dana");
    EXPECT_EQ(rec.machine, machineName());
    EXPECT_EQ(rec.file, "lessons/A.TXT");
    EXPECT_EQ(rec.title, kTitle);
    EXPECT_EQ(rec.time.size(), std::string("2026-12-22T09:30:05+02:00").size());
    // The virtual clock did not move between the menu's Enter and the last answer.
    EXPECT_EQ(rec.timeSpentMs, 0);
    ASSERT_TRUE(rec.gapOutcomes);
    ASSERT_EQ(rec.gapOutcomes->size(), 2U);
    EXPECT_EQ((*rec.gapOutcomes)[0].outcome, GapOutcome::FirstTry);
    EXPECT_EQ((*rec.gapOutcomes)[1].outcome, GapOutcome::SecondTry);
    // WRONGA is answer 2 of the file, whichever window showed it.
    EXPECT_EQ((*rec.gapOutcomes)[1].wrong, (std::vector<int>{2}));

    // A second exercise in the same run, left at once, is appended after the first.
    const Run again = run(right1_ + " Space " + wrong2_ + " Space " + right2_ +
                              " Space Space Space k Enter Esc f snap Space Esc f",
                          {"--results=" + results, "--pupil=Dana"});
    EXPECT_EQ(again.code, 0) << again.err;
    const auto all = records(results);
    ASSERT_EQ(all.size(), 3U);
    EXPECT_TRUE(all[1].finished);
    const ResultRecord& left = all[2];
    EXPECT_FALSE(left.finished);
    expectBoard(again.dumps.back(), left);
    EXPECT_EQ(left.firstTry + left.secondTry + left.missed, 0);
    EXPECT_EQ(left.grade, 0);
    ASSERT_TRUE(left.gapOutcomes);
    EXPECT_EQ((*left.gapOutcomes)[0].outcome, GapOutcome::NotReached);
    EXPECT_EQ((*left.gapOutcomes)[1].outcome, GapOutcome::NotReached);
}

TEST_F(ResultsRun, AnExerciseLeftEarlyRecordsWhatItsBoardShows) {
    findWindows();
    const std::string results = box_.io("class.jsonl");
    const Run r = run(wrong1_ + " Space Esc f snap Space Esc f", {"--results=" + results});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1U);
    const auto recs = records(results);
    ASSERT_EQ(recs.size(), 1U);
    const ResultRecord& rec = recs[0];
    expectBoard(r.dumps[0], rec);
    EXPECT_FALSE(rec.finished);
    EXPECT_EQ(rec.firstTry + rec.secondTry + rec.missed, 0);
    EXPECT_EQ(rec.grade, 0);
    EXPECT_EQ(rec.pupil, loginName());
    ASSERT_TRUE(rec.gapOutcomes);
    EXPECT_EQ((*rec.gapOutcomes)[0].outcome, GapOutcome::NotReached);
    EXPECT_EQ((*rec.gapOutcomes)[0].wrong, (std::vector<int>{3}));
    EXPECT_EQ((*rec.gapOutcomes)[1].outcome, GapOutcome::NotReached);
    EXPECT_TRUE((*rec.gapOutcomes)[1].wrong.empty());
}

std::set<std::string> filesUnder(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        names.insert(e.path().string());
    }
    return names;
}

TEST_F(ResultsRun, WithoutTheOptionNothingIsWritten) {
    findWindows();
    run("snap");  // the screen file exists from here on
    const auto before = filesUnder(box_.cwd().parent_path());
    const Run r = run(right1_ + " Space " + right2_ + " Space Space Space k Esc f");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(filesUnder(box_.cwd().parent_path()), before);
}

// The file was there at the start and is gone when the exercise ends (its folder removed).
TEST_F(ResultsRun, AFileLostDuringTheRunIsToldAtTheEndAndTheRunGoesOn) {
    findWindows();
    const std::string folder = box_.io("class");
    fs::create_directories(folder);
    const std::string results = folder + "/class.jsonl";
    PipeDriver driver(box_, {"--display=headless", "--keys=-", "--screen=-",
                             "--events=" + box_.io("events"), "--results=" + results, "lessons"});
    driver.send("Space Space Space Enter snap\n");
    ASSERT_FALSE(driver.readUntil("\nend\n").empty());
    fs::remove_all(folder);
    driver.send(right1_ + " Space " + right2_ + " Space Space snap Space k Esc f\n");
    driver.closeInput();
    const std::vector<Dump> dumps = readDumps(driver.readUntil("\nend\n"));
    // The pupil saw the board as ever.
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_TRUE(dumpHas(dumps[0], "100" + cp862ToUtf8(texts::gradeLabel())));
    EXPECT_EQ(driver.wait(), 1);
    EXPECT_EQ(
        box_.read(box_.io(".stderr")),
        "zorvin: " + results + ": cannot write: No such file or directory (1 result not kept)\n");
    const auto ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().what, "exit 1");
}

// What can never take results is told before the first screen, in one line, and the pupil
// does not start an exercise whose results would be lost.
TEST_F(ResultsRun, AFileThatCannotBeWrittenIsRefusedBeforeTheFirstScreen) {
    const std::string fifo = box_.io("fifo.jsonl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directories(box_.io("folder.jsonl"));
    const std::pair<std::string, std::string> cases[] = {
        {box_.io("no-such-folder/class.jsonl"), "No such file or directory"},
        {box_.io("folder.jsonl"), "Is a directory"},
        // Nobody reads it: waiting for a reader would freeze the drill.
        {fifo, "not a regular file (only a regular file takes results)"},
        {"/dev/null", "not a regular file (only a regular file takes results)"},
        {box_.io("esc\x1b]0;x\x07/r.jsonl"), "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        std::remove(box_.io("events").c_str());
        const Run r = run(right1_ + " Space snap", {"--results=" + path});
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(r.err, "zorvin: " + printableText(path) + ": cannot write: " + reason + "\n");
        EXPECT_TRUE(r.dumps.empty()) << path;
        EXPECT_TRUE(events().empty()) << path;
    }
    EXPECT_EQ(box_.io("esc\\x1b]0;x\\x07/r.jsonl"), printableText(cases[4].first));
}

// The file is made when the program starts, before any exercise ends.
TEST_F(ResultsRun, AMissingFileIsMadeAtTheStart) {
    const std::string results = box_.io("class.jsonl");
    box_.write(box_.io("keys"), "Space Space Space\n");  // and the script ends in the menu
    const RunResult r =
        runZorvin(box_, {"--display=headless", "--keys=" + box_.io("keys"),
                         "--screen=" + box_.io("screen"), "--results=" + results, "lessons"});
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_TRUE(fs::exists(results));
    EXPECT_EQ(box_.read(results), "");
}

}  // namespace
}  // namespace zorvin::test
