// The displays' table as the command line and its help read it, and the one run path every
// display goes through.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DisplayRun.h"
#include "app/Displays.h"
#include "app/RunDisplay.h"
#include "platform/Errors.h"
#include "platform/Platform.h"

namespace zorvin {
namespace {

namespace fs = std::filesystem;

// Gives a set, so the order of the table and the order of names in the help need not agree.
std::set<std::string> namesWhere(bool (*applies)(const DisplayCapabilities&)) {
    std::set<std::string> names;
    for (const DisplayEntry& entry : displayTable()) {
        if (applies(entry.can)) {
            names.emplace(entry.name);
        }
    }
    return names;
}

// The displays that the help names for option: "  --mute           terminal and window: ...".
std::set<std::string> namesInHelpOf(const std::string& option) {
    std::istringstream help(usageText());
    for (std::string line; std::getline(help, line);) {
        // The space after the option keeps a longer option with the same beginning from matching.
        if (line.rfind("  " + option + " ", 0) != 0) {
            continue;
        }
        // The option starts at column 2, so its size plus 2 is the first position after it. The
        // names run from the next word up to the colon.
        std::string names = line.substr(line.find_first_not_of(' ', option.size() + 2));
        names = names.substr(0, names.find(':'));
        std::set<std::string> out;
        for (std::size_t at = 0; at < names.size();) {
            // npos is the largest value, so min picks whichever separator comes first and gives
            // npos only when neither is left.
            const std::size_t next = std::min(names.find(", ", at), names.find(" and ", at));
            out.insert(names.substr(at, next - at));
            // Moves past the separator's last space. In "terminal and window" the separator is at
            // 8, the next space after that at 12, and the second name starts at 13. After ", " the
            // space is the very next character. With no separator left, npos ends the loop.
            at = next == std::string::npos ? next : names.find(' ', next + 1) + 1;
        }
        return out;
    }
    ADD_FAILURE() << option << " is not in the help";
    return {};
}

// Keeps the help's wording in step with the table: a display whose capabilities change must also
// be added to or taken from the help line of the option.
TEST(DisplayTable, TheHelpOfEachDisplayOptionNamesTheDisplaysThatCanTakeIt) {
    struct Case {
        const char* option;
        bool (*applies)(const DisplayCapabilities&);
    };
    const Case cases[] = {
        {"--keys=FILE",
         [](const DisplayCapabilities& c) { return c.scripted != Scripting::Never; }},
        {"--mute", [](const DisplayCapabilities& c) { return c.canBeep; }},
        {"--anim-ms=N", [](const DisplayCapabilities& c) { return !c.ownClock; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const std::set<std::string> want = namesWhere(c.applies);
        // An empty set would also equal the empty result of an option missing from the help.
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(namesInHelpOf(c.option), want);
    }
}

// The expected rows follow the same build macros, so the test holds for a program built with or
// without the terminal and the window. A null make marks a display that is not built.
TEST(DisplayTable, EachDisplayIsPickedByItsNameAndMadeWhereItIsBuilt) {
    struct Built {
        Display id;
        bool built;
    };
    const Built builds[] = {
#ifdef ZORVIN_HAVE_TERMINAL
        {Display::Terminal, true},
#else
        {Display::Terminal, false},
#endif
        {Display::Headless, true},
#ifdef ZORVIN_HAVE_WINDOW
        {Display::Window, true},
#else
        {Display::Window, false},
#endif
    };
    // A display added to the table needs a row here too.
    ASSERT_EQ(displayTable().size(), std::size(builds));
    const std::string usage = usageText();
    for (const Built& b : builds) {
        const DisplayEntry& entry = displayEntry(b.id);
        const std::string name(entry.name);
        SCOPED_TRACE(name);
        EXPECT_EQ(entry.id, b.id);
        EXPECT_EQ(entry.make != nullptr, b.built);
        // Compares addresses: the lookup by name must give the table's own entry, not a copy.
        EXPECT_EQ(displayNamed(name), &entry);
        const CommandLine cl = parseCommandLine({"--display=" + name});
        EXPECT_EQ(cl.display, b.id);
        EXPECT_TRUE(cl.displayChosen);
        EXPECT_NE(usage.find(name), std::string::npos);
        // Where a display is missing, the reason offers every display that is built, and only
        // those.
        const std::string reason = notBuiltReason(entry);
        EXPECT_EQ(reason.rfind("the " + name + " display is not built into this program; use ", 0),
                  0u)
            << reason;
        // The reason is also asked for displays that are built, and even then it must not offer
        // the display it is about.
        for (const DisplayEntry& other : displayTable()) {
            const bool offered =
                reason.find("--display=" + std::string(other.name)) != std::string::npos;
            EXPECT_EQ(offered, other.make != nullptr && other.id != b.id) << other.name;
        }
    }
    // A name must match whole and in its exact case.
    EXPECT_EQ(displayNamed("tty"), nullptr);
    EXPECT_EQ(displayNamed("Headless"), nullptr);
    EXPECT_EQ(displayNamed(""), nullptr);
}

// What the fake display of a run is told to do.
struct Told {
    std::string prepareFails = {};  // "": it starts
    bool openFails = false;
    // Asks the run path to keep its notes until the display has ended.
    bool holdsNotes = false;
    std::string lostAtEnd = {};  // what its end could not write
};

// What the fake display was told, and what the run path did with it.
struct Scenario {
    Told told = {};
    bool opened = false;
    // Without a value, end was never called, which differs from being ended with code 0.
    std::optional<int> endedWith = {};
    std::string errAtEnd = {};  // standard error as it stood when the display ended
};

// makeScenarioRun is a plain function that receives only the command line, so the fake display
// reaches its scenario and the captured errors through these two pointers. run and SetUp set them,
// and TearDown clears them.
Scenario* scenario = nullptr;
std::ostringstream* capturedErr = nullptr;

// No key ever comes: the drill's first wait for one ends the run as a spent script does.
class KeylessPlatform : public Platform {
  public:
    void attach(const ScreenView&) override {}
    void setMode(int) override {}
    int readKey() override { throw ScriptEnded{}; }
    bool keyWaiting() override { throw ScriptEnded{}; }
    void delay(int) override {}
    void playTone(int, int) override {}
    void bell() override {}
    std::uint32_t clockMs() override { return 0; }
    void frameDrawn() override {}
};

class ScenarioRun : public DisplayRun {
  public:
    std::string prepare() override { return scenario->told.prepareFails; }
    Platform& open() override {
        scenario->opened = true;
        if (scenario->told.openFails) {
            throw FatalError("cannot open the display");
        }
        return platform_;
    }
    std::string end(int code) override {
        scenario->endedWith = code;
        // A copy taken at this moment lets a test tell what was written before the display ended
        // from what came after.
        scenario->errAtEnd = capturedErr->str();
        return scenario->told.lostAtEnd;
    }
    bool holdsNotes() const override { return scenario->told.holdsNotes; }

  private:
    KeylessPlatform platform_;
};

std::unique_ptr<DisplayRun> makeScenarioRun(const CommandLine&) {
    return std::make_unique<ScenarioRun>();
}

class OneRunPath : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's line number is part of the folder's name, so two tests of this
        // fixture do not share a folder.
        dir_ = fs::temp_directory_path() /
               ("zorvin-display-run-" +
                std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        cl_.directory = dir_.string();
        old_ = std::cerr.rdbuf(err_.rdbuf());
        capturedErr = &err_;
    }
    void TearDown() override {
        // cerr must get its own buffer back before err_ is destroyed, or later output would go to
        // a dead buffer.
        std::cerr.rdbuf(old_);
        capturedErr = nullptr;
        scenario = nullptr;
        fs::remove_all(dir_);
    }
    // count passage files: one more than the list holds gives a note from the catalogue.
    void passages(int count) const {
        for (int i = 0; i < count; ++i) {
            // Starting at 100 keeps the numbers at three digits: 51 files are P100.TXT to
            // P150.TXT.
            std::ofstream(dir_ / ("P" + std::to_string(100 + i) + ".TXT")) << "A passage\r\n";
        }
    }
    // Hands runDisplay an entry made on the spot, so the fake takes part in the real run path
    // without being in the table. The scenario must outlive the call, since the fake writes to it
    // until the end.
    int run(Scenario& s, MakeDisplayRun make = makeScenarioRun) {
        scenario = &s;
        return runDisplay({Display::Headless, "fake", {}, make}, cl_, nullptr);
    }

    fs::path dir_;
    CommandLine cl_;
    std::ostringstream err_;
    std::streambuf* old_ = nullptr;
};

const std::string kScriptEnded = "zorvin: the key script ended while a key was needed\n";

TEST_F(OneRunPath, EveryWayARunEndsReachesTheDisplayAndTheExitCode) {
    struct Case {
        const char* what;
        int passages;
        Told told;
        int code;
        bool opened;
        std::optional<int> endedWith;
        std::string err;
    };
    const std::string none = "zorvin: no passage files (*.TXT) in " + cl_.directory + "\n";
    const std::string leftOut =
        "zorvin: " + cl_.directory + ": 1 passage file left out; at most 50 are listed\n";
    const std::string lost = "events: lost";
    // Three rules show in the rows. A display whose prepare fails is not ended, while one that was
    // prepared but never opened still is. A log lost at the end turns code 0 into 1 and is
    // reported. A run that already failed with 4 keeps its code and its own message, and the loss
    // is not mentioned.
    const Case cases[] = {
        {"the display cannot start",
         1,
         {"keys: cannot open", false, false, ""},
         1,
         false,
         std::nullopt,
         "zorvin: keys: cannot open\n"},
        {"no passage to offer", 0, {"", false, false, ""}, 0, false, 0, none},
        // The display is ended with the run's code; a log it then could not write makes it 1.
        {"no passage, and the event log lost",
         0,
         {"", false, false, lost},
         1,
         false,
         0,
         none + "zorvin: events: lost\n"},
        {"the display cannot open",
         1,
         {"", true, false, ""},
         1,
         true,
         1,
         "zorvin: cannot open the display\n"},
        {"a run to its first key", 1, {"", false, false, ""}, 4, true, 4, kScriptEnded},
        {"the run's own report is kept over a lost log",
         1,
         {"", false, false, lost},
         4,
         true,
         4,
         kScriptEnded},
        {"notes at once", 51, {"", false, false, ""}, 4, true, 4, leftOut + kScriptEnded},
        {"notes held for the end", 51, {"", false, true, ""}, 4, true, 4, leftOut + kScriptEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passage files of the row before would otherwise be counted again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        passages(c.passages);
        err_.str("");
        Scenario s{c.told};
        EXPECT_EQ(run(s), c.code);
        EXPECT_EQ(s.opened, c.opened);
        EXPECT_EQ(s.endedWith, c.endedWith);
        EXPECT_EQ(err_.str(), c.err);
        if (c.passages > 50) {
            // A display that holds notes has them written after it has ended.
            EXPECT_EQ(s.errAtEnd.find("left out") == std::string::npos, c.told.holdsNotes);
        }
    }
}

// A null make ends the run with code 2 before anything is opened. Only the start of the message is
// compared, because the displays it goes on to offer depend on the build.
TEST_F(OneRunPath, ADisplayNotBuiltEndsTheRunAsABadCommandLine) {
    passages(1);
    Scenario s;
    EXPECT_EQ(run(s, nullptr), 2);
    EXPECT_EQ(err_.str().rfind("zorvin: the fake display is not built into this program; use "
                               "--display=",
                               0),
              0u)
        << err_.str();
    EXPECT_FALSE(s.opened);
}

}  // namespace
}  // namespace zorvin
