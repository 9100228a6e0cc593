// The page a teacher hands out: the built page written again with a folder's passages inside,
// those that cannot be used left out, and everything else of the page as it was.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HandOutPage.h"
#include "app/PageFiles.h"
#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

const std::string kContent = ZORVIN_CONTENT_DIR;

// A built page as small as it can be: the files element between two parts that must stay.
// "OLD.TXT" is "old" in base64, the support file "s".
const std::string kHead = "<!DOCTYPE html><p>before</p>";
// The first end tag here closes the files element opened in kPage. The script-b text only looks
// like an end tag, since the name goes on after "script", and it has to come through untouched.
const std::string kTail = "</script><script>if (a </script-b) {}</script>";
const std::string kPage = kHead + R"(<script type="application/json" id="zorvin-files">)" +
                          R"({"support/kelvra.2":"cw==","passages/OLD.TXT":"b2xk"})" + kTail;

// Writes files into kPage and reads them back from the result, checking on the way that the text
// around the files element and the support entry are unchanged. The checks are EXPECT_ because
// gtest's ASSERT_ needs a function returning void.
std::vector<PageFile> roundTrip(const std::vector<PageFile>& files) {
    const Result<std::string> built = pageWithPassages(kPage, files);
    EXPECT_TRUE(built.ok());
    const std::string page = built.ok() ? built.value() : std::string();
    EXPECT_EQ(page.substr(0, kHead.size()), kHead);
    EXPECT_EQ(page.substr(page.size() - kTail.size()), kTail);
    EXPECT_NE(page.find(R"("support/kelvra.2":"cw==")"), std::string::npos);
    // A page that cannot be read gives an empty list, so the caller's size check fails whenever
    // files were put in.
    return passagesInPage(page).valueOr({});
}

TEST(PageFiles, PassagesReplacedWithTheirBytesAndTheRestKept) {
    // Every length modulo three, every byte value, and a name that would end the element.
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    // The empty list shows that OLD.TXT is removed, not merged with the new files. Lengths 1, 2
    // and 3 cover base64 with two, one and no padding signs; the 256 bytes leave a remainder of 1.
    const std::vector<std::vector<PageFile>> cases = {
        {},
        {{"A.TXT", ""}},
        {{"A.TXT", "a"}, {"A.MIL", "ab"}, {"B.TXT", "abc"}},
        {{"ALL.TXT", all}, {"</script><b>.TXT", "<\r\n\x1a"}},
    };
    for (const auto& files : cases) {
        const std::vector<PageFile> back = roundTrip(files);
        ASSERT_EQ(back.size(), files.size());
        // Comparing by index also fixes the order: A.TXT is given before A.MIL, so a result sorted
        // by name would fail.
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(back[i].name, files[i].name);
            EXPECT_EQ(back[i].bytes, files[i].bytes) << files[i].name;
        }
    }
    const Result<std::string> page = pageWithPassages(kPage, {{"</script>.TXT", "x"}});
    ASSERT_TRUE(page.ok());
    // The round trip compares only decoded names. This looks at the raw page, where the name must
    // not stand literally, or the browser would end the element inside it.
    EXPECT_EQ(page.value().find("</script>.TXT"), std::string::npos);
}

TEST(PageFiles, APageWithoutItsFilesIsRefused) {
    // In turn: no files element, JSON cut off with no end tag, an array where an object belongs,
    // and two files elements, which leave no single place to write to.
    for (const std::string& page :
         {std::string("<html></html>"),
          std::string(R"(<script type="application/json" id="zorvin-files">{"a":)"),
          std::string(R"(<script type="application/json" id="zorvin-files">[1]</script>)"),
          kPage + kPage}) {
        const Result<std::string> built = pageWithPassages(page, {{"A.TXT", "a"}});
        ASSERT_FALSE(built.ok()) << page;
        EXPECT_NE(built.failure().message().find("not a Zorvin page"), std::string::npos) << page;
    }
}

// A sandbox with a built page and a path for the class folder. The box must stay the first member,
// because dir and page are initialised from it. Both streams gather the text of every run on the
// same Folder.
struct Folder {
    Sandbox box;
    std::string dir = box.io("class");
    std::string page = box.io("built.html");
    std::ostringstream out;
    std::ostringstream err;

    Folder() { box.write(page, kPage); }
    int run(const std::string& output) { return runPage(page, dir, output, out, err); }
    std::vector<std::string> namesIn(const std::string& output) {
        std::vector<std::string> names;
        for (const PageFile& f : passagesInPage(box.read(output)).valueOr({})) {
            names.push_back(f.name);
        }
        return names;
    }
};

TEST(HandOutPage, PassagesThatLoadGoInWithTheirDictionariesAndTheOthersAreNamed) {
    Folder f;
    const std::string good = f.box.read(kContent + "/passages/GINA.TXT");
    f.box.write(f.dir + "/GINA.TXT", good);
    // The lower-case extension must still pair with GINA.TXT, and the name goes into the page as
    // it is spelled on disk.
    f.box.write(f.dir + "/GINA.mil", f.box.read(kContent + "/passages/GINA.MIL"));
    f.box.write(f.dir + "/BAD.TXT", "title\r\ntext [1]gap[] without an end mark\r\n");
    f.box.write(f.dir + "/NOTES.DOC", "not a passage");
    ASSERT_EQ(f.run(f.box.io("class.html")), 0) << f.err.str();
    EXPECT_EQ(f.namesIn(f.box.io("class.html")),
              (std::vector<std::string>{"GINA.TXT", "GINA.mil"}));
    const std::string said = f.out.str();
    EXPECT_NE(said.find("BAD.TXT: cannot be used"), std::string::npos) << said;
    // The dictionary is not counted: two files went in, yet the message says 1 passage.
    EXPECT_NE(said.find("class.html: written with 1 passage; left out: BAD.TXT"), std::string::npos)
        << said;
    const std::vector<PageFile> kept =
        passagesInPage(f.box.read(f.box.io("class.html"))).valueOr({});
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept[0].bytes, good);
}

TEST(HandOutPage, NothingIsWrittenWithoutAUsablePassageOrOverWhatIsNotAFile) {
    Folder f;
    f.box.write(f.dir + "/BAD.TXT", "title\r\n");
    EXPECT_EQ(f.run(f.box.io("out.html")), 1);
    EXPECT_FALSE(fs::exists(f.box.io("out.html")));
    EXPECT_NE(f.err.str().find("out.html: not written: no passage"), std::string::npos);

    // With a usable passage present, the failures below come from the output path or the empty
    // page path, no longer from the folder.
    f.box.write(f.dir + "/GINA.TXT", f.box.read(kContent + "/passages/GINA.TXT"));
    fs::create_directories(f.box.io("taken"));
    EXPECT_EQ(f.run(f.box.io("taken")), 1);
    EXPECT_TRUE(fs::is_directory(f.box.io("taken")));
    EXPECT_NE(f.err.str().find("taken: cannot write: Is a directory"), std::string::npos);
    // The folder "none" does not exist, so the output has no place to go.
    EXPECT_EQ(f.run(f.box.io("none/out.html")), 1);
    EXPECT_EQ(runPage("", f.dir, f.box.io("out.html"), f.out, f.err), 1);
    EXPECT_NE(f.err.str().find("not installed"), std::string::npos);
    // Only the written page is left in its folder: no temporary file stays behind.
    for (const auto& entry : fs::directory_iterator(fs::path(f.box.io("x")).parent_path())) {
        // With position 0, rfind matches only at the start of the name, so npos means the name
        // lacks this prefix.
        EXPECT_EQ(entry.path().filename().string().rfind(".zorvin-", 0), std::string::npos);
    }
}

TEST(HandOutPage, ReplacingAPageKeepsItsPermissions) {
    Folder f;
    f.box.write(f.dir + "/GINA.TXT", f.box.read(kContent + "/passages/GINA.TXT"));
    const std::string out = f.box.io("class.html");
    f.box.write(out, "old");
    // This is mode 0640, which differs from both the 0644 of a new file under umask 022 and an
    // owner-only 0600, so a page given either of those would fail.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(f.run(out), 0) << f.err.str();
    EXPECT_EQ(fs::status(out).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(f.namesIn(out), std::vector<std::string>{"GINA.TXT"});
}

TEST(HandOutPage, TheCommandLineTakesAFolderAndAPage) {
    const CommandLine cl = parseCommandLine({"--page", "LESSONS", "class.html"});
    EXPECT_TRUE(cl.page);
    EXPECT_EQ(cl.pagePaths, (std::vector<std::string>{"LESSONS", "class.html"}));
    // The option needs exactly two paths and refuses --check or --report beside it. The first
    // element spells out its type because the list's type cannot be deduced from bare braces.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--page", "LESSONS"},
                                                {"--page"},
                                                {"--page", "a", "b", "c"},
                                                {"--page", "a", "b", "--check"},
                                                {"--report", "r.jsonl", "--page", "a", "b"}}) {
        EXPECT_THROW(parseCommandLine(bad), UsageError) << bad.size();
    }
}

}  // namespace
}  // namespace zorvin::test
