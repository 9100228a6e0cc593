// zorvin --scorm: a package of the built page with the chosen passages inside and a manifest
// with one item per passage; passages that cannot be used left out and named; the same bytes
// for the same files; nothing written when there is nothing to package.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PageFiles.h"
#include "app/RunZorvin.h"
#include "app/ScormPackage.h"
#include "support/Shell.h"

namespace zorvin::test {
namespace {

// The passages that the tests copy come from here. The folder is fixed when the tests are built,
// so they do not depend on the directory they are started in.
const std::string kContent = ZORVIN_CONTENT_DIR;
// A built page as small as it can be (the files element is all the package needs of it).
const std::string kPage = R"(<!DOCTYPE html><script type="application/json" id="zorvin-files">)"
                          R"({"support/kelvra.2":"cw==","passages/OLD.TXT":"b2xk"}</script>)";

// Only the text is handed back. A command that fails shows up as missing or unexpected lines in
// what the caller compares.
std::string shellOutput(const std::string& command) {
    return runShell(command).text;
}

// One scratch class folder for each test, holding two real passages, a support file for one of
// them, and one passage that cannot be used. A test calls run() to package from it, then unpack()
// and passagesIn() to look inside the result.
struct Class {
    // Declared first because dir and page are built from it, and members are initialised in the
    // order of their declaration.
    Sandbox box;
    std::string dir = box.io("class");
    std::string page = box.io("built.html");
    std::ostringstream out;
    std::ostringstream err;

    Class() {
        box.write(page, kPage);
        for (const char* name : {"GINA.TXT", "YAMHAMEL.TXT"}) {
            box.write(dir + "/" + name, box.read(kContent + "/passages/" + name));
        }
        // The copy ends in .mil in small letters while its passage ends in .TXT, so the tests also
        // cover pairing the two by name across a difference in case, and keeping the name as the
        // folder spells it.
        box.write(dir + "/GINA.mil", box.read(kContent + "/passages/GINA.MIL"));
        // The gap is opened but the exercise never closed, which makes this the passage that has
        // to be left out.
        box.write(dir + "/BAD.TXT", "title\r\ntext [1]gap[] without an end mark\r\n");
    }
    // Returns the exit code. The messages of successive runs pile up in out and err, which are not
    // cleared, so a test that runs more than once must look for text that only the run in question
    // can have written.
    int run(const std::string& source, const std::string& output,
            const PackageChoices& choices = {}) {
        return runScorm(page, source, output, choices, out, err);
    }
    // The package's entries, in the archive's order, and the folder they were unpacked to.
    std::vector<std::string> unpack(const std::string& zip, const std::string& into) {
        std::vector<std::string> names;
        // The line break after the import is needed, as Python takes no for statement after a
        // semicolon. The && unpacks only an archive that could be listed. The paths stand in
        // single quotes, so they must not contain one.
        std::istringstream listing(
            shellOutput("python3 -c 'import zipfile,sys\n"
                        "for n in zipfile.ZipFile(sys.argv[1]).namelist():"
                        " print(n)' '" +
                        zip + "' && python3 -m zipfile -e '" + zip + "' '" + into + "'"));
        for (std::string line; std::getline(listing, line);) {
            names.push_back(line);
        }
        return names;
    }
    std::vector<std::string> passagesIn(const std::string& pageFile) {
        std::vector<std::string> names;
        // A page whose files cannot be read counts as having no passages, so the caller's
        // comparison fails and shows an empty list.
        for (const PageFile& f : passagesInPage(box.read(pageFile)).valueOr({})) {
            names.push_back(f.name);
        }
        return names;
    }
};

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ScormPackage, OnePassageIsOneItemWithTheTeachersChoices) {
    Class c;
    const std::string zip = c.box.io("gina.zip");
    // Empty title and id leave both to be derived from the passage; only the mastery score is
    // chosen.
    ASSERT_EQ(c.run(c.dir + "/GINA.TXT", zip, {"", "", 80}), 0) << c.err.str();
    const std::string into = c.box.io("gina");
    ASSERT_EQ(c.unpack(zip, into), (std::vector<std::string>{"imsmanifest.xml", "zorvin.html"}));
    // GINA.mil comes along although only GINA.TXT was named, and the OLD.TXT that the built page
    // carried is gone.
    EXPECT_EQ(c.passagesIn(into + "/zorvin.html"),
              (std::vector<std::string>{"GINA.TXT", "GINA.mil"}));
    const std::string manifest = c.box.read(into + "/imsmanifest.xml");
    // Named after the passage, its title as the pupil reads it.
    EXPECT_TRUE(holds(manifest, "<manifest identifier=\"zorvin-GINA\"")) << manifest;
    // The item following directly after it shows that this is the title of the whole package and
    // not the item's own.
    EXPECT_TRUE(holds(manifest, "<title>גינת הירק של כיתה ד&apos;</title>\n      <item"))
        << manifest;
    EXPECT_TRUE(holds(manifest, "<adlcp:masteryscore>80</adlcp:masteryscore>")) << manifest;
    EXPECT_TRUE(holds(manifest, "href=\"zorvin.html?passage=GINA.TXT\"")) << manifest;
    // The search resumes one character past the first item, so finding nothing means there is no
    // second one.
    EXPECT_EQ(manifest.find("<item", manifest.find("<item") + 1), std::string::npos);
    EXPECT_TRUE(holds(c.out.str(), "gina.zip: written with 1 passage\n")) << c.out.str();
}

TEST(ScormPackage, AFolderIsAnItemPerPassageThatLoads) {
    Class c;
    const std::string zip = c.box.io("class.zip");
    ASSERT_EQ(c.run(c.dir, zip, {"Grade 4 & reading", "term-2", std::nullopt}), 0) << c.err.str();
    const std::string into = c.box.io("class");
    // The suffix matters: without it the package would be unpacked into the folder the passages
    // came from. Two entries are expected however many passages there are, since they all travel
    // inside the page.
    ASSERT_EQ(c.unpack(zip, into + "-out").size(), 2U);
    EXPECT_EQ(c.passagesIn(into + "-out/zorvin.html"),
              (std::vector<std::string>{"GINA.TXT", "GINA.mil", "YAMHAMEL.TXT"}));
    const std::string manifest = c.box.read(into + "-out/imsmanifest.xml");
    EXPECT_TRUE(holds(manifest, "<manifest identifier=\"term-2\"")) << manifest;
    EXPECT_TRUE(holds(manifest, "<title>Grade 4 &amp; reading</title>")) << manifest;
    const std::size_t gina = manifest.find("href=\"zorvin.html?passage=GINA.TXT\"");
    const std::size_t yam = manifest.find("href=\"zorvin.html?passage=YAMHAMEL.TXT\"");
    // Both must be found before their order means anything: npos is the largest value, so a
    // missing second passage would still pass the comparison below.
    EXPECT_NE(gina, std::string::npos);
    EXPECT_NE(yam, std::string::npos);
    EXPECT_LT(gina, yam);
    EXPECT_FALSE(holds(manifest, "BAD.TXT"));
    EXPECT_FALSE(holds(manifest, "masteryscore"));
    EXPECT_TRUE(holds(c.out.str(), "BAD.TXT: cannot be used")) << c.out.str();
    // The page holds three files but the count is 2, because GINA.mil is support for a passage and
    // not one itself. Leaving BAD.TXT out still ends with exit code 0.
    EXPECT_TRUE(holds(c.out.str(), "class.zip: written with 2 passages; left out: BAD.TXT\n"))
        << c.out.str();
}

TEST(ScormPackage, TheSameFilesGiveTheSameBytes) {
    Class c;
    ASSERT_EQ(c.run(c.dir, c.box.io("first.zip")), 0) << c.err.str();
    ASSERT_EQ(c.run(c.dir, c.box.io("second.zip")), 0) << c.err.str();
    const std::string first = c.box.read(c.box.io("first.zip"));
    EXPECT_EQ(first, c.box.read(c.box.io("second.zip")));
    // Two more bytes in the support file, with both passages untouched, must be enough to change
    // the package.
    c.box.write(c.dir + "/GINA.mil", c.box.read(kContent + "/passages/GINA.MIL") + "\r\n");
    ASSERT_EQ(c.run(c.dir, c.box.io("third.zip")), 0) << c.err.str();
    EXPECT_NE(first, c.box.read(c.box.io("third.zip")));
}

TEST(ScormPackage, NothingIsWrittenWithoutAPassageAPageOrAPlaceForIt) {
    Class c;
    const std::string zip = c.box.io("out.zip");
    EXPECT_EQ(c.run(c.dir + "/BAD.TXT", zip), 1);
    EXPECT_TRUE(holds(c.err.str(), "out.zip: not written: no passage")) << c.err.str();
    EXPECT_EQ(c.run(c.box.io("missing"), zip), 1);
    // Called directly because run() always passes the fixture's page; an empty path stands for no
    // page at all.
    EXPECT_EQ(runScorm("", c.dir, zip, {}, c.out, c.err), 1);
    EXPECT_TRUE(holds(c.err.str(), "not installed")) << c.err.str();
    c.box.write(c.page, "<html>not a page of the drill</html>");
    EXPECT_EQ(c.run(c.dir, zip), 1);
    // One check covers the four failures above, as they all aimed at the same path.
    EXPECT_FALSE(std::filesystem::exists(zip));
    // The good page is put back so that the output path is the only thing left to fail.
    c.box.write(c.page, kPage);
    std::filesystem::create_directories(c.box.io("taken"));
    EXPECT_EQ(c.run(c.dir, c.box.io("taken")), 1);
    EXPECT_TRUE(std::filesystem::is_directory(c.box.io("taken")));
    EXPECT_TRUE(holds(c.err.str(), "taken: cannot write")) << c.err.str();
}

TEST(ScormPackage, TheCommandLineTakesAPassageOrFolderAPackageAndTheChoices) {
    const CommandLine cl = parseCommandLine(
        {"--scorm", "GINA.TXT", "gina.zip", "--title=Garden", "--id=grade4.garden", "--mastery=0"});
    EXPECT_TRUE(cl.scorm);
    EXPECT_EQ(cl.scormPaths, (std::vector<std::string>{"GINA.TXT", "gina.zip"}));
    EXPECT_EQ(cl.packageTitle, "Garden");
    EXPECT_EQ(cl.packageId, "grade4.garden");
    EXPECT_EQ(cl.masteryScore, 0);
    // Together with the 0 above this covers both ends of the range, and an option standing before
    // --scorm.
    EXPECT_EQ(parseCommandLine({"--mastery=100", "--scorm", "a", "b"}).masteryScore, 100);
    // No score has to stay distinct from a score of 0.
    EXPECT_FALSE(parseCommandLine({"--scorm", "a", "b"}).masteryScore.has_value());
    // The first entry spells out its type because the bare braces after it give the compiler
    // nothing to deduce one from. The cases cover a wrong number of paths, scores outside 0 to 100
    // or not plainly written (8O ends in a letter, 0100 has a leading zero), ids that start with a
    // digit or hold a space, an empty title, and package options without --scorm or mixed with
    // another mode.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--scorm", "GINA.TXT"},
                                                {"--scorm", "a", "b", "c"},
                                                {"--scorm", "a", "b", "--mastery=101"},
                                                {"--scorm", "a", "b", "--mastery=-1"},
                                                {"--scorm", "a", "b", "--mastery=8O"},
                                                {"--scorm", "a", "b", "--mastery="},
                                                {"--scorm", "a", "b", "--mastery=0100"},
                                                {"--scorm", "a", "b", "--id=4th"},
                                                {"--scorm", "a", "b", "--id=grade 4"},
                                                {"--scorm", "a", "b", "--title="},
                                                {"--title=Garden", "LESSONS"},
                                                {"--mastery=80", "--page", "a", "b"},
                                                {"--scorm", "a", "b", "--check"}}) {
        EXPECT_THROW(parseCommandLine(bad), UsageError) << bad.back();
    }
}

}  // namespace
}  // namespace zorvin::test
