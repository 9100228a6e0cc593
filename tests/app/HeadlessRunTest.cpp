// The headless contract and the command line, through the built program.
//
// The opening sequence waits for keys: the splash for a key test pass (the first group), the
// opening screen for a key (the second group), the help screen for one more. The passage
// directory holds one passage, so scripts here give at least three groups and then leave the
// menu with Esc and yes (kQuit), and the assertions look only at what the start-up itself
// fixes: the order of the waits and modes, the codes read, the clock, the exit lines.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/RunZorvin.h"

namespace zorvin::test {
namespace {

// Leaves the passage menu: Esc, and yes to the question.
constexpr const char* kQuit = " Esc f";

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        box_.write(box_.cwd() / "kelvra.2", "An opening text\r\n");
        box_.write(box_.cwd() / "kelvra.hlp", "A help text\r\n");
        box_.write(box_.cwd() / "lessons" / "ONE.TXT", "A passage\r\n");
    }
    void emptyLessons() const { std::filesystem::remove(box_.cwd() / "lessons" / "ONE.TXT"); }

    // A headless run over the passage directory "lessons" of the cwd.
    RunResult run(const std::string& keys, std::vector<std::string> extra = {}) {
        box_.write(box_.io("keys"), keys);
        std::vector<std::string> args = {"--display=headless", "--keys=" + box_.io("keys"),
                                         "--events=" + box_.io("events"),
                                         "--screen=" + box_.io("screen")};
        args.insert(args.end(), extra.begin(), extra.end());
        if (extra.empty()) {
            args.push_back("lessons");
        }
        return runZorvin(box_, args);
    }
    std::vector<Event> events() const { return readEvents(box_.read(box_.io("events"))); }
    std::string dumps() const { return box_.read(box_.io("screen")); }

    // Index of the first event named what at or after from, or -1.
    static int find(const std::vector<Event>& ev, const std::string& what, int from = 0) {
        for (int i = from; i < static_cast<int>(ev.size()); ++i) {
            if (ev[static_cast<std::size_t>(i)].what == what) {
                return i;
            }
        }
        return -1;
    }

    Sandbox box_;
};

// Nothing to choose is said at once: no splash, no tune, no greeting, no help, no key read.
TEST_F(HeadlessRun, AnEmptyCatalogueEndsAtOnceWithOneLine) {
    emptyLessons();
    for (const bool withOtherFile : {false, true}) {
        SCOPED_TRACE(withOtherFile);
        if (withOtherFile) {
            box_.write(box_.cwd() / "lessons" / "notes.doc", "not a passage");
            std::filesystem::create_directory(box_.cwd() / "lessons" / "DIR.TXT");
        }
        const RunResult r = run("a b c d e f");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "zorvin: no passage files (*.TXT) in lessons\n");
        const auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].what, "exit 0");
        EXPECT_EQ(ev[0].time, 0);
        EXPECT_EQ(dumps(), "");
    }
}

TEST_F(HeadlessRun, TheOpeningSequenceRunsInItsOrderBeforeTheMenu) {
    const RunResult r = run(std::string("a b c") + kQuit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().what, "exit 0");
    // The splash takes the first group, the opening screen (in 40 columns) the second,
    // then the help screen comes in 80 columns.
    const int mode40 = find(ev, "mode 40");
    const int keyA = find(ev, "key 97");
    const int keyB = find(ev, "key 98");
    const int mode80 = find(ev, "mode 80");
    ASSERT_GE(keyA, 0);
    EXPECT_LT(keyA, mode40);
    EXPECT_LT(mode40, keyB);
    EXPECT_LT(keyB, mode80);
    EXPECT_LT(mode80, find(ev, "key 99"));  // the help screen waits for a key
    const std::vector<int> keys = keysRead(ev);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], 97);
    EXPECT_EQ(keys[1], 98);
    EXPECT_EQ(keys[2], 99);
}

TEST_F(HeadlessRun, PassagesLeftOutOfTheMenuAreNotedOnStandardErrorOnce) {
    // 51 beside the fixture's own passage.
    for (int i = 0; i < 51; ++i) {
        box_.write(box_.cwd() / "lessons" / ("p" + std::to_string(10 + i) + ".TXT"), "title\r\n");
    }
    const RunResult r = run("a b c Esc f");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "zorvin: lessons: 2 passage files left out; at most 50 are listed\n");
}

// Said before anything is shown: no splash, no tune, one line and code 1.
TEST_F(HeadlessRun, APassageDirectoryThatCannotBeReadIsAnErrorBeforeTheSplash) {
    box_.write(box_.cwd() / "plain", "a file");
    const std::pair<const char*, const char*> cases[] = {
        {"no-such-dir", "No such file or directory"},
        {"plain", "Not a directory"},
    };
    for (const auto& [dir, reason] : cases) {
        SCOPED_TRACE(dir);
        const RunResult r = run("a b c d", {dir});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  std::string("zorvin: ") + dir + ": cannot read directory: " + reason + "\n");
        const auto ev = events();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].what, "exit 1");
        EXPECT_EQ(dumps(), "");
    }
}

TEST_F(HeadlessRun, TheVirtualClockAdvancesOnlyByDelaysAndTones) {
    const RunResult r = run(std::string("x y z w") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long clock = 0;
    int waits = 0;
    for (const Event& e : events()) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.time, clock);
        int hz = 0;
        int ms = 0;
        if (std::sscanf(e.what.c_str(), "tone %d %d", &hz, &ms) == 2 ||
            std::sscanf(e.what.c_str(), "delay %d", &ms) == 1) {
            clock += ms;
            ++waits;
        }
    }
    EXPECT_GT(waits, 0);  // the splash tune
}

TEST_F(HeadlessRun, TheSplashTunePlaysOnceThenLaterPassesPause) {
    // Two key tests without a key make a whole second pass before the first group arrives.
    const RunResult r = run(std::string("x y z") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::pair<int, int>> tune = {
        {900, 400}, {660, 200}, {695, 200}, {780, 400}, {695, 200}, {660, 200}, {590, 400},
        {590, 200}, {695, 200}, {900, 400}, {780, 200}, {695, 200}, {660, 400}, {660, 200},
        {695, 200}, {780, 400}, {900, 200}, {780, 200}, {695, 400}, {590, 400}, {590, 800}};
    std::vector<std::pair<int, int>> tones;
    int delaysBeforeMode40 = 0;
    long tuneEnd = -1;
    for (const Event& e : events()) {
        int hz = 0;
        int ms = 0;
        if (e.what == "mode 40") {
            break;
        }
        if (std::sscanf(e.what.c_str(), "tone %d %d", &hz, &ms) == 2) {
            tones.emplace_back(hz, ms);
            tuneEnd = e.time + ms;
        } else if (std::sscanf(e.what.c_str(), "delay %d", &ms) == 1) {
            EXPECT_EQ(ms, 50);
            ++delaysBeforeMode40;
        }
    }
    EXPECT_EQ(tones, tune);
    EXPECT_EQ(tuneEnd, 6400);
    EXPECT_EQ(delaysBeforeMode40, 21) << "one pass of 21 pauses before the key arrives";
}

TEST_F(HeadlessRun, GroupsAndTheKeyTestRule) {
    // The splash polls: its second look types the first group, and its drain reads all of it.
    // The start-up's wait then polls again and types the second group, drained the same way.
    const RunResult r = run(std::string("\xD7\x9B+F1  #200+Up+x+\xD7\x9C\n\ny z w") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto ev = events();
    const std::vector<int> keys = keysRead(ev);
    ASSERT_GE(keys.size(), 8u);
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 8),
              (std::vector<int>{139, 0, 0x3B, 200, 0, 0x48, 120, 140}));
    const int mode40 = find(ev, "mode 40");
    EXPECT_LT(find(ev, "key 59"), mode40);
    EXPECT_LT(mode40, find(ev, "key 200"));
}

TEST_F(HeadlessRun, KeysRunningOutEndTheRunWithCode4) {
    for (const std::string keys : {"", "snap\n", "a", "a b"}) {
        SCOPED_TRACE(keys);
        const RunResult r = run(keys);
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_EQ(r.err, "zorvin: the key script ended while a key was needed\n");
        const auto ev = events();
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.back().what, "exit 4");
        EXPECT_EQ(find(ev, "exit 4"), static_cast<int>(ev.size()) - 1);
    }
}

TEST_F(HeadlessRun, SnapDumpsTheScreenInTheFixedFormat) {
    // The snap stands between the first and second groups: it is reached while the start-up
    // waits on the opening screen, in 40 columns.
    const RunResult r = run(std::string("a snap b c d") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = dumps();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 52u) << text;
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex("screen 40x25 window=[0-9]+,[0-9]+,[0-9]+,[0-9]+ "
                                              "cursor=[0-9]+,[0-9]+ attr=[0-9A-F]{2}")))
        << lines[0];
    for (std::size_t i = 1; i <= 25; ++i) {
        std::size_t codePoints = 0;
        for (unsigned char c : lines[i]) {
            codePoints += (c & 0xC0) != 0x80;
            EXPECT_GE(c, 0x20);  // no control character reaches the dump
        }
        EXPECT_EQ(codePoints, 40u) << "row " << i;
    }
    for (std::size_t i = 26; i <= 50; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex("[0-9A-F]{80}"))) << lines[i];
    }
    EXPECT_EQ(lines[51], "end");
    EXPECT_EQ(r.out, "");  // --screen took the dumps
}

TEST_F(HeadlessRun, SupportFilesComeFromTheCurrentDirectoryOnly) {
    // A snap before the first group shows the splash itself: a splash list in the cwd colours
    // its run yellow, and without one nothing is coloured, whatever lies elsewhere.
    box_.write(box_.cwd() / "kelvra.lst", "1 10\n");
    RunResult r = run(std::string("snap a b c d") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string text = dumps();
    ASSERT_EQ(text.rfind("screen 80x25", 0), 0u);
    const std::size_t firstAttrLine = [&] {
        std::size_t pos = 0;
        for (int i = 0; i < 26; ++i) {
            pos = text.find('\n', pos) + 1;
        }
        return pos;
    }();
    EXPECT_EQ(text.substr(firstAttrLine, 20), "0E0E0E0E0E0E0E0E0E0E");

    std::filesystem::remove(box_.cwd() / "kelvra.lst");
    r = run(std::string("snap a b c d") + kQuit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    text = dumps();
    EXPECT_EQ(text.substr(firstAttrLine, 20), "09090909090909090909");
}

TEST_F(HeadlessRun, WithoutOpeningTextInTheCwdTheBuildTreeContentIsUsed) {
    std::filesystem::remove(box_.cwd() / "kelvra.2");
    const RunResult r = run(std::string("a b c d") + kQuit);
    const std::string expected = std::string(ZORVIN_CONTENT_DIR) + "/kelvra.2";
    if (std::filesystem::exists(expected)) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
    } else {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("zorvin: " + expected + ": ", 0), 0u) << r.err;
    }
}

// A passage that cannot be read is refused when chosen, like a malformed one: the message,
// the menu again, the rest still usable. The teacher gets a note after the run.
TEST_F(HeadlessRun, AnUnreadablePassageIsRefusedAndTheMenuComesBack) {
    box_.write(box_.cwd() / "lessons" / "A.TXT", "fine\n");
    std::filesystem::create_symlink("/proc/self/mem", box_.cwd() / "lessons" / "B.TXT");
    // Splash, opening, help; B chosen and refused; the message's key; Esc and yes.
    const RunResult r = run("a b c Down Enter snap x Esc f");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "zorvin: lessons/B.TXT: cannot read: Input/output error\n");
    EXPECT_NE(dumps().find("ןתינ אל"), std::string::npos) << "the refusal is shown";
    EXPECT_EQ(events().back().what, "exit 0");
}

TEST_F(HeadlessRun, AnUnreadableNeededFileIsAOneLineReportAndCode1) {
    RunResult r;
    std::vector<Event> ev;
    // An opening text that cannot be read.
    std::filesystem::remove(box_.cwd() / "kelvra.2");
    std::filesystem::create_directory(box_.cwd() / "kelvra.2");
    r = run("a b c d");
    EXPECT_EQ(r.exitCode, 1);
    const std::string path = (box_.cwd() / "kelvra.2").string();
    EXPECT_EQ(r.err, "zorvin: " + path + ": cannot read: is a directory\n");
    ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().what, "exit 1");
}

TEST_F(HeadlessRun, ABadKeyTokenIsReportedWithCode2) {
    const RunResult r = run("a Enterr b c");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("\"Enterr\""), std::string::npos) << r.err;
    EXPECT_EQ(events().back().what, "exit 2");
}

TEST_F(HeadlessRun, KeysFromStandardInputAndDumpsToStandardOutput) {
    box_.write(box_.cwd() / "lessons" / "readme", "");
    const RunResult r = runZorvin(box_, {"--display=headless", "lessons"}, "a snap b c d Esc f\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("screen 40x25 ", 0), 0u);
    EXPECT_NE(r.out.find("\nend\n"), std::string::npos);
}

TEST_F(HeadlessRun, ADriverOnAPipeSeesEachScreenBeforeChoosingTheNextKey) {
    PipeDriver driver(box_, {"--display=headless", "lessons"});
    driver.send("a\n");
    driver.send("snap\n");
    // The dump comes while the program waits for its next key: nothing was read ahead, and the
    // dump was flushed at once.
    const std::string dump = driver.readUntil("\nend\n");
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump.rfind("screen 40x25 ", 0), 0u) << dump;
    driver.send("b c d Esc f\n");
    driver.closeInput();
    EXPECT_EQ(driver.wait(), 0);
}

TEST_F(HeadlessRun, AHeadlessRunMapsNoAudioLibrary) {
    // Past the splash tune, waiting for its next key: the tones took only virtual time, and
    // nothing of SDL or of the sound servers' clients was loaded for them.
    PipeDriver driver(box_, {"--display=headless", "lessons"});
    driver.send("a\nsnap\n");
    ASSERT_FALSE(driver.readUntil("\nend\n").empty());
    std::ifstream maps("/proc/" + std::to_string(driver.pid()) + "/maps");
    std::string line;
    int lines = 0;
    while (std::getline(maps, line)) {
        ++lines;
        for (const char* library : {"libSDL2", "libasound", "libpulse", "libpipewire"}) {
            EXPECT_EQ(line.find(library), std::string::npos) << line;
        }
    }
    EXPECT_GT(lines, 0) << "the program's map was read";
    driver.send("b c d Esc f\n");
    driver.closeInput();
    EXPECT_EQ(driver.wait(), 0);
}

// A mistyped option gets its reason and where the options are told, and no more: the whole
// usage would scroll the reason off the terminal.
TEST(CommandLineRun, ABadCommandLineSaysWhyAndWhereHelpIs) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--display=headless", "-q"}, "unknown option \"-q\""},
        {{"--display=tty"}, "unknown display \"tty\": use terminal, headless or window"},
        {{"--csv", "lessons"}, "--csv goes with --report: --report --csv FILE..."},
    };
    for (const auto& [args, reason] : cases) {
        SCOPED_TRACE(args[0]);
        Sandbox box;
        const RunResult r = runZorvin(box, args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "zorvin: " + reason + "\nTry \"zorvin --help\" for the options.\n");
    }
}

// The argument quoted in the reason may be a file name from a glob over a folder that pupils
// can write to: it reaches the teacher's terminal escaped and shortened.
TEST(CommandLineRun, TheReasonQuotesABadArgumentEscapedAndShort) {
    const std::string hostile = "--x\x1b]0;owned\x07\x1b[2J" + std::string(100000, 'y');
    Sandbox box;
    const RunResult r = runZorvin(box, {hostile});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("zorvin: unknown option \"--x\\x1b]0;owned\\x07\\x1b[2Jyyy", 0), 0u)
        << r.err.substr(0, 200);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\x07'), std::string::npos);
    EXPECT_LT(r.err.size(), 500u);
    EXPECT_TRUE(r.err.ends_with("...\nTry \"zorvin --help\" for the options.\n"))
        << r.err.substr(r.err.size() > 100 ? r.err.size() - 100 : 0);
}

struct CommandCase {
    std::vector<std::string> args;
    int exitCode;
    const char* outStarts;  // nullptr: empty
    const char* errStarts;  // nullptr: empty
};

TEST(CommandLineRun, ExitCodesAndMessages) {
    const std::vector<CommandCase> cases = {
        {{"--help"}, 0, "usage: zorvin [OPTIONS] [DIRECTORY]", nullptr},
        {{"--version"}, 0, "zorvin 0.", nullptr},
        {{"--display=tty"}, 2, nullptr, "zorvin: unknown display"},
        {{"--display=window", "--scale=9"}, 2, nullptr, "zorvin: --scale needs a whole number"},
        {{"--display=window", "--keys=/nonexistent/keys"},
         1,
         nullptr,
         "zorvin: /nonexistent/keys: cannot open for reading: "},
        {{"--display=headless", "--keys=/nonexistent/keys"},
         1,
         nullptr,
         "zorvin: /nonexistent/keys: cannot open for reading: "},
        // Standard input and output are files here, so the terminal display cannot start.
        {{"--display=terminal"}, 1, nullptr, "zorvin: "},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Sandbox box;
        // A passage in the cwd, so that the display itself is reached.
        box.write(box.cwd() / "ONE.TXT", "A passage\r\n");
        const RunResult r = runZorvin(box, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.outStarts == nullptr) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_EQ(r.out.rfind(c.outStarts, 0), 0u) << r.out;
        }
        if (c.errStarts == nullptr) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.err.rfind(c.errStarts, 0), 0u) << r.err;
        }
    }
}

}  // namespace
}  // namespace zorvin::test
