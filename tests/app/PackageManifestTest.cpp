// The package's manifest as the platforms read it: valid against ADL's SCORM 1.2 schemas
// (checked by xmllint), each item pointing at a resource of its own that opens the page at its
// passage, the teacher's texts coming back out of the XML as they went in.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunZorvin.h"
#include "app/ScormManifest.h"
#include "support/Shell.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

// What a tool printed, its messages included, and its exit status.
test::ShellOutput shell(const std::string& command) {
    return test::runShell(command + " 2>&1");
}

// One schema that brings in the three the manifest's namespaces need: xmllint takes one.
std::string schemaOfAll() {
    const std::string dir = ZORVIN_SCORM_SCHEMAS;
    return "<?xml version=\"1.0\"?>\n"
           "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "targetNamespace=\"urn:zorvin:test\">\n"
           "  <xsd:import namespace=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\" "
           "schemaLocation=\"" +
           dir +
           "/imscp_rootv1p1p2.xsd\"/>\n"
           "  <xsd:import namespace=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\" "
           "schemaLocation=\"" +
           dir +
           "/adlcp_rootv1p2.xsd\"/>\n"
           "  <xsd:import namespace=\"http://www.imsglobal.org/xsd/imsmd_rootv1p2p1\" "
           "schemaLocation=\"" +
           dir + "/imsmd_rootv1p2p1.xsd\"/>\n</xsd:schema>\n";
}

class ManifestFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path(ZORVIN_SCORM_SCHEMAS) / "imscp_rootv1p1p2.xsd"))
            << "the SCORM 1.2 schemas come with the browser tests' npm packages "
               "(scripts/deps.sh installs them)";
        box_.write(box_.io("all.xsd"), schemaOfAll());
    }

    // xmllint's verdict on the manifest; empty when it validates.
    std::string schemaErrors(const std::string& xml) {
        box_.write(box_.io("imsmanifest.xml"), xml);
        const test::ShellOutput out = shell("xmllint --noout --schema '" + box_.io("all.xsd") +
                                            "' '" + box_.io("imsmanifest.xml") + "'");
        if (out.status == 0) {
            return {};
        }
        return out.text.empty() ? "xmllint did not run" : out.text;
    }

    // What an XPath expression gives in the manifest (local names, as the platforms read it).
    std::string xpath(const std::string& xml, const std::string& expression) {
        box_.write(box_.io("imsmanifest.xml"), xml);
        std::string text =
            shell("xmllint --xpath '" + expression + "' '" + box_.io("imsmanifest.xml") + "'").text;
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    test::Sandbox box_;
};

PackageManifest onePassage() {
    PackageManifest m;
    m.identifier = "grade4-garden";
    m.title = "Grade 4: the garden";
    m.entries = {{"GINA.TXT", "גינת הירק של כיתה ד'"}};
    return m;
}

PackageManifest threePassages() {
    PackageManifest m;
    m.identifier = "_term.2-reading";
    m.title = "קריאה: מחצית ב";
    m.masteryScore = 70;
    m.entries = {{"GINA.TXT", "Garden"}, {"YAM HAMELACH.txt", "ים המלח"}, {"a&b.TXT", "A & B"}};
    return m;
}

struct ValidCase {
    const char* name;
    PackageManifest manifest;
};

TEST_F(ManifestFiles, ValidatesAgainstTheSchemas) {
    PackageManifest hostile = onePassage();
    // Marked characters, quotes and control characters in the teacher's titles, and a title
    // far past the form's 200 characters.
    hostile.title = "<b>\"quoted\" & 'apostrophe'</b>\x01\x1b[31m";
    hostile.entries = {{"x\"><evil/>.TXT", std::string(300, 'a')},
                       {"\xD7\x92.TXT", std::string(150, '\x01') + "\xD7\x92\xD7\x99"}};
    hostile.masteryScore = 0;
    PackageManifest full = threePassages();
    full.masteryScore = 100;
    for (const ValidCase& c : std::vector<ValidCase>{{"one passage, no pass mark", onePassage()},
                                                     {"three passages, pass mark", threePassages()},
                                                     {"hostile titles and names", hostile},
                                                     {"pass mark 100", full}}) {
        EXPECT_EQ(schemaErrors(manifestXml(c.manifest)), "") << c.name;
    }
}

TEST_F(ManifestFiles, EachPassageIsAnItemWithAResourceOfItsOwn) {
    const std::string xml = manifestXml(threePassages());
    EXPECT_EQ(xpath(xml, "count(//*[local-name()=\"item\"])"), "3");
    for (int n = 1; n <= 3; ++n) {
        const std::string item = "(//*[local-name()=\"item\"])[" + std::to_string(n) + "]";
        const std::string ref = xpath(xml, "string(" + item + "/@identifierref)");
        // The item's resource exists, is a SCO, and holds the page.
        const std::string resource = "//*[local-name()=\"resource\"][@identifier=\"" + ref + "\"]";
        EXPECT_EQ(xpath(xml, "count(" + resource + ")"), "1") << ref;
        EXPECT_EQ(xpath(xml, "string(" + resource + "/@*[local-name()=\"scormtype\"])"), "sco");
        EXPECT_EQ(xpath(xml, "string(" + resource + "/*[local-name()=\"file\"]/@href)"),
                  "zorvin.html");
        EXPECT_EQ(xpath(xml, "string(" + item + "/*[local-name()=\"masteryscore\"])"), "70");
    }
    // The addresses open the page at each passage, its name coded for an address.
    EXPECT_EQ(xpath(xml, "string((//*[local-name()=\"resource\"])[2]/@href)"),
              "zorvin.html?passage=YAM%20HAMELACH.txt");
    EXPECT_EQ(xpath(xml, "string((//*[local-name()=\"resource\"])[3]/@href)"),
              "zorvin.html?passage=a%26b.TXT");
    EXPECT_EQ(xpath(xml, "string(//*[local-name()=\"organizations\"]/@default)"),
              xpath(xml, "string(//*[local-name()=\"organization\"]/@identifier)"));
    // Without a pass mark there is no mastery score for the platform to compare with.
    EXPECT_EQ(xpath(manifestXml(onePassage()), "count(//*[local-name()=\"masteryscore\"])"), "0");
}

TEST_F(ManifestFiles, TitlesComeBackAsTheTeacherWroteThem) {
    struct Case {
        std::string written;
        std::string read;
    };
    const std::string hebrew = "גינת הירק של כיתה ד'";
    // 199 letters and a two-byte Hebrew letter: the 200th character is kept whole; the
    // 201st is cut.
    const std::string longest = std::string(199, 'x') + "\xD7\x90";
    for (const Case& c : std::vector<Case>{{"A & B <C> \"D\" 'E'", "A & B <C> \"D\" 'E'"},
                                           {hebrew, hebrew},
                                           {"bell\x07 and escape\x1b[2J", "bell and escape[2J"},
                                           {longest + "\xD7\x91", longest}}) {
        PackageManifest m = onePassage();
        m.entries[0].title = c.written;
        EXPECT_EQ(xpath(manifestXml(m),
                        "string(//*[local-name()=\"item\"]/*[local-name()=\""
                        "title\"])"),
                  c.read);
    }
}

TEST(PackageManifest, SameChoicesGiveTheSameText) {
    EXPECT_EQ(manifestXml(threePassages()), manifestXml(threePassages()));
    PackageManifest other = threePassages();
    other.masteryScore = 71;
    EXPECT_NE(manifestXml(threePassages()), manifestXml(other));
}

TEST(PackageManifest, ChoicesThePlatformsCannotTakeAreRefused) {
    struct Case {
        const char* name;
        void (*change)(PackageManifest&);
    };
    for (const Case& c : std::vector<Case>{
             {"empty identifier", [](PackageManifest& m) { m.identifier.clear(); }},
             {"identifier with a blank", [](PackageManifest& m) { m.identifier = "grade 4"; }},
             {"identifier from a digit", [](PackageManifest& m) { m.identifier = "4th"; }},
             {"identifier with a quote", [](PackageManifest& m) { m.identifier = "a\"b"; }},
             {"Hebrew identifier", [](PackageManifest& m) { m.identifier = "גינה"; }},
             {"pass mark below 0", [](PackageManifest& m) { m.masteryScore = -1; }},
             {"pass mark above 100", [](PackageManifest& m) { m.masteryScore = 101; }},
             {"no passage", [](PackageManifest& m) { m.entries.clear(); }},
         }) {
        PackageManifest m = onePassage();
        c.change(m);
        EXPECT_THROW((void)manifestXml(m), std::invalid_argument) << c.name;
    }
}

TEST(PackageManifest, IdentifiersMadeOfFileNamesAreIdentifiers) {
    struct Case {
        std::string text;
        std::string id;
    };
    for (const Case& c : std::vector<Case>{{"GINA", "GINA"},
                                           {"yam hamelach", "yam_hamelach"},
                                           {"4th grade", "_4th_grade"},
                                           {"", "_"},
                                           {"גינה", "________"},
                                           {"a\"b<c>", "a_b_c_"}}) {
        EXPECT_EQ(packageIdentifierFrom(c.text), c.id) << c.text;
        EXPECT_TRUE(isPackageIdentifier(packageIdentifierFrom(c.text))) << c.text;
    }
    EXPECT_TRUE(isPackageIdentifier(packageIdentifierFrom(std::string(500, 'a'))));
}

}  // namespace
}  // namespace zorvin
