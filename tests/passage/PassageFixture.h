#pragma once
// Passage texts for the loader's tests: built from lines, read from memory or written to a
// scratch directory that is removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "passage/PassageParser.h"
#include "platform/TextFile.h"

namespace zorvin::test {

// Lines joined with CR LF, the end of the last one included.
inline std::string passageText(const std::vector<std::string>& lines,
                               const std::string& ending = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + ending;
    }
    return text;
}

inline ParsedPassage parseText(const std::string& text) {
    TextFile file;
    file.openFromMemory(text, "test.TXT");
    return parsePassage(file);
}

// The text section that most tests put in front of their question section: a title of 45
// characters (80 columns), one text line holding the tag of gap 1, the end line.
inline std::vector<std::string> withText(std::vector<std::string> questionAndClosing) {
    std::vector<std::string> lines = {std::string(45, 'T'), "WORDS []REGION[1] MORE", "^^^"};
    lines.insert(lines.end(), questionAndClosing.begin(), questionAndClosing.end());
    return lines;
}

// One well-formed block for gap q.
inline std::vector<std::string> block(int q) {
    const std::string n = std::to_string(q);
    return {"RIGHT" + n + ".1 [" + n + "]", "SECOND" + n + ".2", "THIRD" + n + ".3"};
}

class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // Short, because the catalogue keeps paths of at most 80 characters.
        static int count = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zl" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string dir() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace zorvin::test
