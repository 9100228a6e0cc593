// Reading results files on several cores gives what reading them line by line gives: the same
// records in the same order, and the same warnings with the same line numbers, whatever the
// batches' size and however many workers read them.

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "results/ReadingPool.h"
#include "results/ReportFiles.h"
#include "results/ResultRecord.h"
#include "results/ResultsReader.h"
#include "support/FaultyCalls.h"

namespace zorvin::test {
namespace {

namespace fs = std::filesystem;

std::string recordLine(int n) {
    ResultRecord r;
    r.time = "2026-12-" + std::to_string(10 + n % 18) + "T09:30:05+02:00";
    r.pupil = "Pupil " + std::to_string(n % 7);
    r.machine = "lab-" + std::to_string(n % 3);
    r.file = "lessons/GINA.TXT";
    r.title = "גינת הירק";
    r.finished = n % 2 == 0;
    r.gaps = 2;
    r.firstTry = n % 3 == 0 ? 1 : 0;
    r.grade = r.firstTry * 50;
    r.timeSpentMs = 1000 * n;
    if (n % 5 != 0) {
        r.gapOutcomes = std::vector<RecordedGap>{
            {1, r.firstTry == 1 ? GapOutcome::FirstTry : GapOutcome::Missed, {2}, "זרעים"},
            {2, GapOutcome::NotReached, {}, "מים"}};
    }
    return toJsonLine(r);
}

// Every kind of line a results file may hold, many batches' worth.
std::string mixedFile() {
    std::string text;
    for (int n = 0; n < 120; ++n) {
        std::string line = recordLine(n);
        switch (n % 11) {
            case 3:
                // Cut off by a power cut, with the next record written whole after it.
                text += line.substr(0, line.size() / 2);
                break;
            case 5:
                text += "not a record at all\n";
                break;
            case 7:
                line.insert(line.size() - 1, "\r");
                break;
            case 9:
                text += "\n   \n";
                break;
            default:
                break;
        }
        text += line;
    }
    return text;
}

std::string tooLong() {
    return std::string(kMaxRecordLine + 100, 'x');
}

// The first line where two outputs differ, for a message short enough to read.
std::string firstDifference(const std::string& got, const std::string& expected) {
    std::istringstream a(got);
    std::istringstream b(expected);
    std::string x;
    std::string y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, x));
        const bool moreExpected = static_cast<bool>(std::getline(b, y));
        if (!more && !moreExpected) {
            return "";
        }
        if (x != y || more != moreExpected) {
            return "line " + std::to_string(line) + ": got " + x.substr(0, 160) + "\nexpected " +
                   y.substr(0, 160);
        }
    }
}

class ReadingPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zorvin-pool-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The records (as their lines), then the warnings, of reading paths one line after
    // another. (The records go to the counting and the warnings to the terminal: only the
    // order within each is kept.)
    static std::string oneByOne(const std::vector<std::string>& paths) {
        std::ostringstream records;
        std::ostringstream out;
        for (const std::string& path : paths) {
            ResultsFile f(path, out);
            if (!f.ok()) {
                continue;
            }
            std::string text;
            char piece[4096];
            std::string failure;
            for (long n; (n = f.readAt(text.size(), piece, sizeof piece, failure)) > 0;) {
                text.append(piece, static_cast<std::size_t>(n));
            }
            ResultsReader reader(path, out,
                                 [&](const ResultRecord& r) { records << toJsonLine(r); });
            reader.feed(text);
            reader.finish();
        }
        return records.str() + out.str();
    }

    static std::string pooled(const std::vector<std::string>& paths, unsigned workers,
                              std::size_t batchBytes) {
        std::ostringstream records;
        std::ostringstream out;
        ReadingPool pool([&](const ResultRecord& r) { records << toJsonLine(r); }, out, workers,
                         batchBytes);
        for (const std::string& path : paths) {
            pool.readFile(path);
        }
        pool.finish();
        return records.str() + out.str();
    }

    fs::path dir_;
};

TEST_F(ReadingPoolTest, ReadsAsLineByLineWhateverTheBatchesAndWorkers) {
    const std::vector<std::string> paths = {
        file("a.jsonl", mixedFile()),
        (dir_ / "missing.jsonl").string(),
        file("empty.jsonl", ""),
        // Lines too long for any record: one in the middle, two in a row, and one ending the
        // file without its line end.
        file("long.jsonl", recordLine(1) + tooLong() + "\n" + recordLine(2) + tooLong() + "\n" +
                               tooLong() + "\n" + recordLine(3) + tooLong()),
        file("unended.jsonl", recordLine(4) + recordLine(5).substr(0, 40)),
        file("b.jsonl", mixedFile()),
    };
    const std::string expected = oneByOne(paths);
    // Every kind of warning is among them, so that each is compared.
    for (const char* warning : {"missing.jsonl: cannot open", "longer than any record",
                                "cut-off record", "not JSON; line skipped", "the last record"}) {
        EXPECT_NE(expected.find(warning), std::string::npos) << warning;
    }
    for (const unsigned workers : {0U, 1U, 3U}) {
        for (const std::size_t batch :
             {std::size_t{150}, std::size_t{4096}, std::size_t{1} << 18}) {
            EXPECT_EQ(firstDifference(pooled(paths, workers, batch), expected), "")
                << workers << " workers, batches of " << batch << " bytes";
        }
    }
}

TEST_F(ReadingPoolTest, AFolderOrADeviceIsRefusedInItsPlace) {
    const std::string before = file("before.jsonl", recordLine(1) + "junk\n");
    const std::string after = file("after.jsonl", recordLine(2));
    const std::vector<std::string> paths = {before, dir_.string(), "/dev/zero", after};
    const std::string expected = oneByOne(paths);
    EXPECT_NE(expected.find("not a regular file"), std::string::npos);
    std::ostringstream records;
    std::ostringstream out;
    ReadingPool pool([&](const ResultRecord& r) { records << toJsonLine(r); }, out, 2, 150);
    EXPECT_TRUE(pool.readFile(before));
    EXPECT_FALSE(pool.readFile(dir_.string()));
    EXPECT_FALSE(pool.readFile("/dev/zero"));
    EXPECT_TRUE(pool.readFile(after));
    EXPECT_TRUE(pool.finish());
    EXPECT_EQ(firstDifference(records.str() + out.str(), expected), "");
}

TEST_F(ReadingPoolTest, AFileThatFailsPartWayIsToldAndTheRestOfItLeftOut) {
    std::string text;
    for (int n = 0; n < 60; ++n) {
        text += recordLine(n);
    }
    const std::string broken = file("broken.jsonl", text);
    const std::string after = file("after.jsonl", recordLine(100) + recordLine(101));
    std::vector<std::string> records;
    std::ostringstream out;
    {
        // The fourth read fails: that of the second batch's last line, past its bytes.
        const FaultyCalls faults({{Call::Pread, EIO, 1, 3}});
        ReadingPool pool([&](const ResultRecord& r) { records.push_back(toJsonLine(r)); }, out, 0,
                         700);
        EXPECT_TRUE(pool.readFile(broken));
        EXPECT_TRUE(pool.readFile(after));
        EXPECT_FALSE(pool.finish());
    }
    // Told once, with the line it cut off after it, as when the file is read from one end.
    const std::string told = out.str();
    const std::string failure = "broken.jsonl: cannot read: " + std::string(std::strerror(EIO));
    ASSERT_NE(told.find(failure), std::string::npos) << told;
    EXPECT_EQ(told.find(failure), told.rfind(failure));
    EXPECT_GT(told.find("the last record is cut off"), told.find(failure)) << told;
    // What was read before the failure counts, the rest of the file not, and the next file
    // whole.
    ASSERT_GE(records.size(), 3U);
    EXPECT_LT(records.size(), 60U);
    EXPECT_EQ(records[0], recordLine(0));
    EXPECT_EQ(records[records.size() - 3], recordLine(static_cast<int>(records.size()) - 3));
    EXPECT_EQ(records[records.size() - 2], recordLine(100));
    EXPECT_EQ(records.back(), recordLine(101));
}

}  // namespace
}  // namespace zorvin::test
