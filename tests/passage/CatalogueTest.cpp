/*
 * Checks how a directory of passage files becomes the numbered menu kept in the program's
 * catalogue. Each test fills a scratch directory, lets buildCatalogue write into the catalogue of
 * a fresh Program, and reads the slots back through title and path. Slots count from 1, so
 * passageCount is also the last filled slot. What could not be listed in full comes back as notes,
 * while a directory that cannot be read at all throws FatalError.
 */
#include "passage/Catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/Program.h"
#include "platform/Errors.h"
#include "support/FakePlatform.h"
#include "text/Cp862.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // Two random draws in the name keep test processes that run at the same time out of each
        // other's directories, which matters because the tests compare whole listings.
        dir_ = fs::temp_directory_path() /
               ("zorvin-catalogue-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code form of remove_all reports a failure instead of throwing, so cleaning up
        // cannot turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the catalogue is built.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string dir() const { return dir_.string(); }
    // i is the menu number, from 1 to passageCount.
    std::string title(int i) const {
        return std::string(
            textOf(program_->chosen.catalogue.passageTitles[static_cast<std::size_t>(i)]));
    }
    std::string path(int i) const {
        return std::string(
            textOf(program_->chosen.catalogue.passagePaths[static_cast<std::size_t>(i)]));
    }

    fs::path dir_;
    // Declared before program_, which is built from it: members are made in this order and
    // destroyed in reverse, so the platform outlives the program.
    test::FakePlatform platform_;
    std::unique_ptr<Program> program_ = std::make_unique<Program>(platform_);
};

TEST_F(CatalogueTest, PassageFilesInByteOrderWithTitlesAndPaths) {
    write("b.TXT", "Second title\r\nbody\r\n");
    write("A.txt", "  First, blanks kept  \nrest");
    write("c.Txt", "");                           // empty file: empty title
    write("Z.tXT", std::string(81, 'x') + "\n");  // title cut to 80
    write("notes.TXTX", "not a passage");
    write("TXT", "not a passage");
    write(".TXT", "hidden but named like a passage");
    write("story.MIL", "dictionary");
    fs::create_directory(dir_ / "folder.TXT");              // a directory is no passage
    fs::create_symlink(dir_ / "b.TXT", dir_ / "link.TXT");  // a link to a file is
    fs::create_symlink(dir_ / "gone", dir_ / "dangling.TXT");

    // Byte order puts "." (2E) before capitals and capitals before small letters, hence Z.tXT (5A)
    // ahead of b.TXT (62). The extension matches in any mix of cases, but it needs its dot and
    // nothing after it: "TXT" and "notes.TXTX" stay out, as does the link to nothing.
    EXPECT_EQ(listPassageFiles(dir()),
              (std::vector<std::string>{".TXT", "A.txt", "Z.tXT", "b.TXT", "c.Txt", "link.TXT"}));

    buildCatalogue(program_->chosen.catalogue, dir());
    const Catalogue& c = program_->chosen.catalogue;
    ASSERT_EQ(c.passageCount, 6);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {".TXT", "hidden but named like a passage"},
        {"A.txt", "  First, blanks kept  "},
        {"Z.tXT", std::string(80, 'x')},
        {"b.TXT", "Second title"},
        {"c.Txt", ""},
        {"link.TXT", "Second title"},
    };
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Slots start at 1 and the expected list at 0, hence i - 1.
        EXPECT_EQ(path(i), dir() + "/" + expected[static_cast<std::size_t>(i - 1)].first);
        EXPECT_EQ(title(i), expected[static_cast<std::size_t>(i - 1)].second);
        // Tells the empty title of c.Txt, a slot that holds an empty text, from a slot that holds
        // nothing.
        EXPECT_TRUE(c.passageTitles[static_cast<std::size_t>(i)].has_value());
    }
    // Slot 7 is the first after the six entries.
    EXPECT_FALSE(c.passagePaths[7].has_value());
}

TEST_F(CatalogueTest, NoPassagesIsAnEmptyCatalogueWithANote) {
    write("readme", "x");
    EXPECT_EQ(buildCatalogue(program_->chosen.catalogue, dir()),
              std::vector<std::string>{"no passage files (*.TXT) in " + dir()});
    EXPECT_EQ(program_->chosen.catalogue.passageCount, 0);
    EXPECT_FALSE(program_->chosen.catalogue.passagePaths[1].has_value());
}

TEST_F(CatalogueTest, ADirectoryThatCannotBeListedIsAnError) {
    write("file", "x");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(dir_ / "does-not-exist").string(), "No such file or directory"},
        {(dir_ / "file").string(), "Not a directory"},
    };
    for (const auto& c : cases) {
        try {
            buildCatalogue(program_->chosen.catalogue, c.path);
            // Reached only when buildCatalogue returns; a throw jumps past it to the handler.
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": cannot read directory: " + c.reason);
        }
        EXPECT_EQ(program_->chosen.catalogue.passageCount, 0);
    }
}

TEST_F(CatalogueTest, DirectoryIsTakenAsWrittenWithSlashAppended) {
    write("A.TXT", "t");
    // The working directory belongs to the whole process, so it is put back at the end, before
    // TearDown removes the directory it was set to.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    buildCatalogue(program_->chosen.catalogue, ".");
    EXPECT_EQ(path(1), "./A.TXT");
    // A slash already there is not doubled: "." and "./" give the same path.
    buildCatalogue(program_->chosen.catalogue, "./");
    EXPECT_EQ(path(1), "./A.TXT");
    fs::current_path(cwd);
}

// Once cut at 80 characters: 75 gave ".../A.TX: cannot read", 79 "is a directory", 4000 an
// empty menu.
TEST_F(CatalogueTest, PathsOfAnyLengthAreKeptWhole) {
    for (const std::size_t length : {75u, 79u, 80u, 4000u}) {
        SCOPED_TRACE(length);
        fs::path where = dir_;
        while (where.string().size() < length) {
            // Room left after the separator that /= adds, in names of at most 200 letters, since a
            // file name may not exceed 255 bytes. From a directory of 43 characters, length 75
            // leaves 75 - 43 - 1 = 31, so one name of 31 letters. With no room left a single
            // letter is still added, and the check below then reports the overshoot.
            const std::size_t left = length - where.string().size() - 1;
            where /= std::string(std::min<std::size_t>(left == 0 ? 1 : left, 200), 'd');
        }
        ASSERT_EQ(where.string().size(), length);
        fs::create_directories(where);
        std::ofstream(where / "A.TXT") << "title\n";
        buildCatalogue(program_->chosen.catalogue, where.string());
        ASSERT_EQ(program_->chosen.catalogue.passageCount, 1);
        EXPECT_EQ(path(1), where.string() + "/A.TXT");
        EXPECT_EQ(title(1), "title");
        fs::remove_all(dir_ / "d");
        fs::remove_all(where);
    }
}

// A title is what the menu needs, and all that is read: a file far beyond any passage's size
// is listed quickly (and refused when chosen).
TEST_F(CatalogueTest, OnlyTheTitleIsRead) {
    write("A.TXT", std::string(200000, 'x'));  // one line, no end
    write("B.TXT", "short\x1arest");
    write("C.TXT", "first\r\nsecond");
    // Grows the file to 64 MiB with zero bytes after "second"; its title must still come from the
    // first line alone.
    fs::resize_file(dir_ / "C.TXT", 64u << 20);
    // Reading order in UTF-8: the title as loading the file gives it, in visual order.
    write("D.TXT", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\n^^^\n");
    buildCatalogue(program_->chosen.catalogue, dir());
    ASSERT_EQ(program_->chosen.catalogue.passageCount, 4);
    EXPECT_EQ(title(1), std::string(80, 'x'));
    EXPECT_EQ(title(2), "short");
    EXPECT_EQ(title(3), "first");
    // The file holds shin first and final mem last; the expected literal has them the other way
    // round, in the order of the screen cells.
    EXPECT_EQ(title(4), std::string("םולש"_cp));
}

TEST_F(CatalogueTest, AtMostFiftyEntriesAndTheRestReportedOnce) {
    for (int i = 0; i < 53; ++i) {
        char name[16];
        // Two digits make byte order the same as number order; without them p10 would sort before
        // p2. Slot n therefore holds file n - 1, slot 50 holds p49, and 53 - 50 = 3 are left out.
        std::snprintf(name, sizeof name, "p%02d.TXT", i);
        write(name, "title " + std::to_string(i) + "\n");
    }
    const std::vector<std::string> notes = buildCatalogue(program_->chosen.catalogue, dir());
    EXPECT_EQ(program_->chosen.catalogue.passageCount, kMaxPassages);
    EXPECT_EQ(title(1), "title 0");
    EXPECT_EQ(title(50), "title 49");
    EXPECT_EQ(path(50), dir() + "/p49.TXT");
    EXPECT_EQ(notes, std::vector<std::string>{dir() +
                                              ": 3 passage files left out; at most 50 are listed"});
}

TEST_F(CatalogueTest, FiftyOneFilesLeaveOneOut) {
    for (int i = 0; i < 51; ++i) {
        // Numbers from 100 to 150 all have three digits, so slot 50 is f149 and only f150 is left
        // out, which the note must report in the singular.
        write("f" + std::to_string(100 + i) + ".txt", "t\n");
    }
    const std::vector<std::string> notes = buildCatalogue(program_->chosen.catalogue, dir());
    EXPECT_EQ(program_->chosen.catalogue.passageCount, 50);
    EXPECT_EQ(path(50), dir() + "/f149.txt");
    EXPECT_EQ(notes,
              std::vector<std::string>{dir() + ": 1 passage file left out; at most 50 are listed"});
}

TEST_F(CatalogueTest, AListedFileThatCannotBeReadIsListedUnderItsNameWithANote) {
    write("A.TXT", "fine\n");
    // Opens as a plain file but fails to read, even for root.
    fs::create_symlink("/proc/self/mem", dir_ / "B.TXT");
    const std::vector<std::string> notes = buildCatalogue(program_->chosen.catalogue, dir());
    ASSERT_EQ(program_->chosen.catalogue.passageCount, 2);
    EXPECT_EQ(title(1), "fine");
    // The file name takes the place of the title that could not be read, and the entry keeps its
    // slot, so the menu numbers after it do not shift.
    EXPECT_EQ(title(2), "B.TXT");
    EXPECT_EQ(path(2), dir() + "/B.TXT");
    EXPECT_EQ(notes, std::vector<std::string>{dir() + "/B.TXT: cannot read: Input/output error"});
}

}  // namespace
}  // namespace zorvin
