#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("zorvin-textfile-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::vector<std::string> allLines(const std::string& path, std::size_t maxLength = 255) {
        TextFile file;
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
            ADD_FAILURE() << "no error";
        } catch (const FatalError& e) {
            const std::string what = e.what();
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

TEST_F(TextFileTest, ReopeningStartsAfresh) {
    const std::string a = write("a.txt", "first\nsecond\n");
    const std::string b = write("b.txt", "other\n");
    TextFile file;
    ASSERT_TRUE(file.open(a));
    EXPECT_EQ(file.readLine(80), "first");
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
