/*
 * Checks how text files are read into lines, how files that cannot be read are reported, and how a
 * folder is listed. Tests of the fixture work in a temporary folder of their own, where write()
 * puts exact bytes and allLines() reads them back through a TextFile. Refusals that a real disk
 * seldom gives are brought about by test::FaultyCalls, which has to be alive while the reader
 * runs, so files are written before it is made.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "platform/Errors.h"
#include "support/FaultyCalls.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    // create_directories() does not complain about a folder that already exists, so the two random
    // numbers are what keep test runs at the same time out of each other's files.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("zorvin-textfile-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, remove_all() reports a failed cleanup there instead of throwing out
        // of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // Binary mode keeps "\r\n" as given. The stream is a temporary, closed at the end of this
        // statement, so the bytes are in the file before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::vector<std::string> allLines(const std::string& path, std::size_t maxLength = 255) {
        TextFile file;
        // An ASSERT cannot be used in a function that returns a value. After a failed open the
        // loop below still ends, because a file that is not open is at its end.
        EXPECT_TRUE(file.open(path));
        std::vector<std::string> lines;
        while (!file.eof()) {
            lines.push_back(file.readLine(maxLength));
        }
        return lines;
    }
    fs::path dir_;
};

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, LineEndsAndEndOfText) {
    // An end of line closes a line and does not start another, so "one\ntwo\n" gives two lines,
    // not three. In "\n\r\n\rx" the ends are LF, CR LF and CR, which gives three empty lines
    // before "x". Code 26 hides all that follows it, but the text before it on its line still
    // counts: "tw" is kept, while a file that starts with it has no lines at all.
    const std::vector<LineCase> cases = {
        {"lf", "one\ntwo\n", {"one", "two"}},
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"cr", "one\rtwo\r", {"one", "two"}},
        {"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"last line without end", "one\ntwo", {"one", "two"}},
        {"empty lines kept", "\n\r\n\rx", {"", "", "", "x"}},
        {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
        {"code 26 ends the text", std::string("one\ntw\x1Ao\nthree\n"), {"one", "tw"}},
        {"code 26 first",
         std::string("\x1A"
                     "abc"),
         {}},
        {"empty file", "", {}},
        {"high bytes pass", "\x80\x9A\xFF\n", {"\x80\x9A\xFF"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allLines(write("t.txt", c.bytes)), c.lines);
    }
}

TEST_F(TextFileTest, LongLinesAreCutAndTheRestSkipped) {
    // Of the 100 characters the first 80 are returned; the other 20 and the CR LF are passed over
    // in the same call, so the next line is number 2 and not the rest of the first.
    const std::string path = write("long.txt", std::string(100, 'x') + "\r\nnext\n");
    TextFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.nextLineNumber(), 1);
    EXPECT_EQ(file.readLine(80), std::string(80, 'x'));
    EXPECT_EQ(file.nextLineNumber(), 2);
    EXPECT_EQ(file.readLine(80), "next");
    EXPECT_TRUE(file.eof());
    EXPECT_EQ(file.readLine(80), "");
    file.rewind();
    EXPECT_EQ(file.readLine(3), "xxx");
    EXPECT_EQ(file.readLine(3), "nex");
}

TEST_F(TextFileTest, WhatCannotBeReadFailsWithTheFileNamed) {
    const std::string missing = (dir_ / "missing.txt").string();
    const std::string directory = (dir_ / "sub").string();
    fs::create_directory(directory);
    // Nobody writes to this pipe, and a plain blocking open for reading would wait for a writer.
    // Were the reader to open it that way, the test would hang here rather than fail.
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const std::string& path : {missing, directory, fifo}) {
        SCOPED_TRACE(path);
        TextFile file;
        EXPECT_FALSE(file.open(path));
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(file.eof());
        try {
            file.openOrFail(path);
            // Unlike FAIL(), this does not return from the test, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const FatalError& e) {
            const std::string what = e.what();
            // rfind() from position 0 can match only at the very start, so the message has to
            // begin with the path.
            EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos);
        }
    }
    EXPECT_FALSE(isReadableFile(missing));
    EXPECT_FALSE(isReadableFile(directory));
    EXPECT_FALSE(isReadableFile(fifo));
    EXPECT_TRUE(isReadableFile(write("ok.txt", "x")));
}

TEST_F(TextFileTest, AFailingReadIsAnErrorNotAnEarlyEnd) {
    // Reading this process's own memory file from offset 0 fails on Linux, even for root: a
    // plain file that opens but cannot be read.
    const fs::path link = dir_ / "mem.txt";
    fs::create_symlink("/proc/self/mem", link);
    TextFile file;
    if (file.open(link.string())) {
        GTEST_SKIP() << "this system lets /proc/self/mem be read";
    }
    EXPECT_THROW(file.openOrFail(link.string()), FatalError);
}

// What the system may refuse while a text is read, whoever runs the test: every reader says why,
// and an interrupted read is taken up again rather than taken for the end.
TEST_F(TextFileTest, EveryFailureOfTheSystemIsToldByEveryReader) {
    using test::Call;
    struct Case {
        const char* name;
        test::Fault fault;
        const char* said;  // "" when the text reads whole
    };
    const Case cases[] = {
        {"refused", {.call = Call::Open, .error = EACCES}, "Permission denied"},
        {"cannot be looked at", {.call = Call::Fstat, .error = EIO}, "Input/output error"},
        {"failing disk", {.call = Call::Read, .error = EIO}, "Input/output error"},
        {"failing disk later", {.call = Call::Read, .error = EIO, .skip = 1}, "Input/output error"},
        {"interrupted reads", {.call = Call::Read, .error = EINTR, .times = 3}, ""},
    };
    // Larger than one read, so that a failure can come after the first.
    const std::string text = std::string(70000, 'x') + "\nlast\n";
    const std::string path = write("t.txt", text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = c.said;
        {
            // The file is declared before the faults and so outlives them: they are lifted before
            // it is destroyed. Each reader below gets a FaultyCalls of its own, so that a fault
            // used up by one reader is there again for the next.
            TextFile file;
            const test::FaultyCalls calls({c.fault});
            const Outcome opened = file.open(path);
            EXPECT_EQ(opened.message(), said);
            EXPECT_EQ(file.isOpen(), said.empty());
            // A failure at the second read must also drop what the first one brought: the contents
            // are all 70006 bytes or none.
            EXPECT_EQ(file.contents().size(), said.empty() ? text.size() : 0U);
        }
        {
            TextFile file;
            const test::FaultyCalls calls({c.fault});
            try {
                file.openOrFail(path);
                EXPECT_TRUE(said.empty());
            } catch (const FatalError& e) {
                EXPECT_EQ(e.what(), path + ": cannot read: " + said);
                EXPECT_EQ(e.error(), c.fault.error);
            }
        }
        // 100 bytes asks for a short start, text.size() for the whole file. The second limit
        // equals the file's size exactly, so a file that just fits must not be refused as too
        // long.
        for (const std::size_t most : {std::size_t{100}, text.size()}) {
            const test::FaultyCalls calls({c.fault});
            const Result<std::string> start =
                most == text.size() ? readWholeFile(path, most) : readFileStart(path, most);
            // The first read of a short start is the only one.
            const bool fails = !said.empty() && (c.fault.skip == 0 || most == text.size());
            // An ASSERT, because the branches below take the failure or the value, and only the
            // one that is there may be asked for.
            ASSERT_EQ(start.ok(), !fails);
            if (fails) {
                EXPECT_EQ(start.failure().message(), said);
            } else {
                EXPECT_EQ(start.value(), text.substr(0, most));
            }
        }
    }
}

// A listing that the system refuses, at the start or half-way, gives no names but the reason.
TEST_F(TextFileTest, AFolderThatCannotBeListedGivesTheReasonAndNoNames) {
    using test::Call;
    write("a.txt", "a");
    write("b.txt", "b");
    // Shows that the folder lists well without faults, so the failures below come from the faults
    // alone. A refused listing would count as 0 names here.
    ASSERT_EQ(listRegularFiles(dir_.string()).valueOr({}).size(), 2U);
    // The skip lets the first Readdir call through, so that refusal comes when the listing has
    // already begun; names gathered by then must not be passed off as the whole folder.
    const std::pair<test::Fault, const char*> cases[] = {
        {{.call = Call::Opendir, .error = EACCES}, "Permission denied"},
        {{.call = Call::Readdir, .error = EIO, .skip = 1}, "Input/output error"},
    };
    for (const auto& [fault, said] : cases) {
        const test::FaultyCalls calls({fault});
        const Result<std::vector<std::string>> names = listRegularFiles(dir_.string());
        ASSERT_FALSE(names.ok()) << said;
        EXPECT_EQ(names.failure().message(), said);
        EXPECT_EQ(names.failure().error(), fault.error);
    }
}

TEST_F(TextFileTest, ReopeningStartsAfresh) {
    const std::string a = write("a.txt", "first\nsecond\n");
    const std::string b = write("b.txt", "other\n");
    TextFile file;
    ASSERT_TRUE(file.open(a));
    EXPECT_EQ(file.readLine(80), "first");
    // Opened again without a close and with "second" still unread: neither that line nor the old
    // line count may carry over into the new file.
    ASSERT_TRUE(file.open(b));
    EXPECT_EQ(file.path(), b);
    EXPECT_EQ(file.nextLineNumber(), 1);
    EXPECT_EQ(file.readLine(80), "other");
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.eof());
}

}  // namespace
}  // namespace zorvin
