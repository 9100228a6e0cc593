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

namespace zorvin {
namespace {

namespace fs = std::filesystem;

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("zorvin-catalogue-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string dir() const { return dir_.string(); }
    std::string title(int i) const {
        return std::string(textOf(program_->catalogue.passageTitles[static_cast<std::size_t>(i)]));
    }
    std::string path(int i) const {
        return std::string(textOf(program_->catalogue.passagePaths[static_cast<std::size_t>(i)]));
    }

    fs::path dir_;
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

    EXPECT_EQ(listPassageFiles(dir()),
              (std::vector<std::string>{".TXT", "A.txt", "Z.tXT", "b.TXT", "c.Txt", "link.TXT"}));

    buildCatalogue(program_->catalogue, dir());
    const Catalogue& c = program_->catalogue;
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
        EXPECT_EQ(path(i), dir() + "/" + expected[static_cast<std::size_t>(i - 1)].first);
        EXPECT_EQ(title(i), expected[static_cast<std::size_t>(i - 1)].second);
        EXPECT_TRUE(c.passageTitles[static_cast<std::size_t>(i)].has_value());
    }
    EXPECT_FALSE(c.passagePaths[7].has_value());
}

TEST_F(CatalogueTest, NoPassagesIsAnEmptyCatalogueNotAnError) {
    buildCatalogue(program_->catalogue, (dir_ / "does-not-exist").string());
    EXPECT_EQ(program_->catalogue.passageCount, 0);
    write("readme", "x");
    buildCatalogue(program_->catalogue, dir());
    EXPECT_EQ(program_->catalogue.passageCount, 0);
    EXPECT_FALSE(program_->catalogue.passagePaths[1].has_value());
}

TEST_F(CatalogueTest, DirectoryIsTakenAsWrittenWithSlashAppended) {
    write("A.TXT", "t");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    buildCatalogue(program_->catalogue, ".");
    EXPECT_EQ(path(1), "./A.TXT");
    buildCatalogue(program_->catalogue, "./");
    EXPECT_EQ(path(1), ".//A.TXT");
    fs::current_path(cwd);
}

TEST_F(CatalogueTest, DirectoryAndPathsAreCutTo80) {
    // 76 characters of directory: "/A.TXT" no longer fits, and the cut path names nothing.
    ASSERT_LT(dir().size(), 70u);
    const fs::path fits = dir_ / std::string(76 - dir().size() - 1, 'd');
    ASSERT_EQ(fits.string().size(), 76u);
    fs::create_directories(fits);
    std::ofstream(fits / "A.TXT") << "title\n";
    try {
        buildCatalogue(program_->catalogue, fits.string());
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(fits.string() + "/A.T: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(path(1), fits.string() + "/A.T");

    // A directory argument longer than 80 characters is cut first, so its files are not found.
    const fs::path tooLong = fits / "more";
    fs::create_directories(tooLong);
    std::ofstream(tooLong / "B.TXT") << "title\n";
    buildCatalogue(program_->catalogue, tooLong.string());
    EXPECT_EQ(program_->catalogue.passageCount, 0);
}

TEST_F(CatalogueTest, AtMostFiftyEntriesAndTheRestReportedOnce) {
    for (int i = 0; i < 53; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.TXT", i);
        write(name, "title " + std::to_string(i) + "\n");
    }
    const std::vector<std::string> notes = buildCatalogue(program_->catalogue, dir());
    EXPECT_EQ(program_->catalogue.passageCount, kMaxPassages);
    EXPECT_EQ(title(1), "title 0");
    EXPECT_EQ(title(50), "title 49");
    EXPECT_EQ(path(50), dir() + "/p49.TXT");
    EXPECT_EQ(notes, std::vector<std::string>{dir() +
                                              ": 3 passage files left out; at most 50 are listed"});
}

TEST_F(CatalogueTest, FiftyOneFilesLeaveOneOut) {
    for (int i = 0; i < 51; ++i) {
        write("f" + std::to_string(100 + i) + ".txt", "t\n");
    }
    const std::vector<std::string> notes = buildCatalogue(program_->catalogue, dir());
    EXPECT_EQ(program_->catalogue.passageCount, 50);
    EXPECT_EQ(path(50), dir() + "/f149.txt");
    EXPECT_EQ(notes,
              std::vector<std::string>{dir() + ": 1 passage file left out; at most 50 are listed"});
}

TEST_F(CatalogueTest, AListedFileThatCannotBeReadStopsTheRun) {
    write("A.TXT", "fine\n");
    // Opens as a plain file but fails to read, even for root.
    fs::create_symlink("/proc/self/mem", dir_ / "B.TXT");
    try {
        buildCatalogue(program_->catalogue, dir());
        ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(dir() + "/B.TXT: ", 0), 0u) << what;
    }
}

}  // namespace
}  // namespace zorvin
