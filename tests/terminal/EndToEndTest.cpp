// The real program in a real terminal emulator (tmux), compared cell by cell, characters and
// colours, with the headless run of the same keys over the same files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "TmuxSession.h"

namespace zorvin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = ZORVIN_CONTENT_DIR;

class Fixture {
  public:
    Fixture() {
        char tmpl[] = "/tmp/zorvin-e2e-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        fs::create_directories(dir_ / "passages");
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const fs::path& dir() const { return dir_; }
    void supportFiles() {
        for (const char* f : {"kelvra.2", "kelvra.hlp", "kelvra.lst"}) {
            fs::copy_file(kContent / f, dir_ / f);
        }
    }
    void passage(const std::string& name) {
        fs::copy_file(kContent / "passages" / name, dir_ / "passages" / name);
    }
    // A copy of a sample passage under another name with another title line.
    void passageWithTitle(const std::string& from, const std::string& name,
                          const std::string& title) {
        std::ifstream in(kContent / "passages" / from, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = title + text.substr(text.find('\r'));
        std::ofstream(dir_ / "passages" / name, std::ios::binary) << text;
    }

  private:
    fs::path dir_;
};

// The tmux key name for a headless key token ("" for a token typed literally).
std::string tmuxKey(const std::string& token) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"Enter", "Enter"}, {"Esc", "Escape"}, {"Space", "Space"}, {"Tab", "Tab"},
        {"Up", "Up"},       {"Down", "Down"},  {"Left", "Left"},   {"Right", "Right"},
        {"Home", "Home"},   {"End", "End"},    {"PgUp", "PPage"},  {"PgDn", "NPage"},
    };
    for (const auto& [headless, tmux] : kNames) {
        if (token == headless) {
            return tmux;
        }
    }
    if (token.size() >= 2 && token[0] == 'F' &&
        std::isdigit(static_cast<unsigned char>(token[1]))) {
        return token;
    }
    return {};
}

std::vector<std::string> tokens(const std::string& script) {
    std::istringstream in(script);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) {
        out.push_back(t);
    }
    return out;
}

std::string describe(char32_t c) {
    std::ostringstream o;
    o << "U+" << std::hex << static_cast<unsigned>(c);
    return o.str();
}

// "snap/R1-R2" compares a screen leaving out screen rows R1 to R2: the answer windows and the
// feedback words come from the random generator, which the terminal seeds from real time.
struct Snap {
    int skipFrom = 0;
    int skipTo = -1;
};

Snap parseSnap(const std::string& token) {
    Snap s;
    const auto slash = token.find('/');
    if (slash != std::string::npos) {
        s.skipFrom = std::atoi(token.c_str() + slash + 1);
        const auto dash = token.find('-', slash);
        s.skipTo = dash == std::string::npos ? s.skipFrom : std::atoi(token.c_str() + dash + 1);
    }
    return s;
}

// Differences between the pane and a headless screen shown centred in it; "" when none.
std::string compare(const ShownRows& pane, const HeadlessScreen& want, int cols, int rows,
                    const Snap& snap = {}) {
    const int left = (cols - want.width) / 2;
    const int top = (rows - 25) / 2;
    std::ostringstream diff;
    int count = 0;
    for (int r = 0; r < rows && count < 8; ++r) {
        for (int c = 0; c < cols && count < 8; ++c) {
            ShownCell got;
            if (r < static_cast<int>(pane.size()) && c < static_cast<int>(pane[r].size())) {
                got = pane[r][c];
            }
            const bool inside = r >= top && r < top + 25 && c >= left && c < left + want.width;
            if (inside && r - top + 1 >= snap.skipFrom && r - top + 1 <= snap.skipTo) {
                continue;
            }
            if (!inside) {
                // The margins are blank in the terminal's own colours.
                if (got.ch != U' ' || got.bg != -1) {
                    diff << "outside the screen at pane " << c << "," << r << ": "
                         << describe(got.ch) << " bg " << got.bg << "\n";
                    ++count;
                }
                continue;
            }
            const ShownCell& w =
                want.cells[static_cast<std::size_t>(r - top)][static_cast<std::size_t>(c - left)];
            // A blank shows no foreground colour (and an 8-colour terminal has no pair for
            // black on black), so blanks are compared by their background alone.
            const bool blank = w.ch == U' ' && got.ch == U' ';
            if (blank ? got.bg != w.bg : !(got == w)) {
                diff << "cell " << (c - left + 1) << "," << (r - top + 1) << ": want "
                     << describe(w.ch) << " fg " << w.fg << " bg " << w.bg << " blink " << w.blink
                     << ", shown " << describe(got.ch) << " fg " << got.fg << " bg " << got.bg
                     << " blink " << got.blink << "\n";
                ++count;
            }
        }
    }
    return diff.str();
}

struct Run {
    int cols;
    int rows;
    std::string script;  // headless key tokens with "snap" where screens are compared
    std::string term = "tmux-256color";
    // Environment settings for the program in the terminal ("NAME=VALUE ..."), and what they
    // make of each headless screen as the terminal shows it.
    std::string env = "";
    std::function<void(HeadlessScreen&)> shownAs = nullptr;
};

// The variables by which the program recognises terminal emulators are cleared, so that the
// machine's own terminal cannot change what the tests see.
const char* const kTerminalEnv =
    "env -u VTE_VERSION -u MLTERM -u KONSOLE_VERSION -u KITTY_WINDOW_ID ";

// Plays the script headless, then in tmux, and compares every snapped screen. Returns the
// session for further checks (null, with a failure, when the headless run gave no reference
// screen for every snap).
std::unique_ptr<TmuxSession> playBoth(const Fixture& fx, const Run& run,
                                      HeadlessScreen* last = nullptr) {
    const fs::path keys = fx.dir() / "keys.txt";
    const fs::path screens = fx.dir() / "screens.txt";
    std::string headless;
    for (const auto& t : tokens(run.script)) {
        headless += (t.rfind("snap", 0) == 0 ? std::string("snap") : t) + " ";
    }
    std::ofstream(keys) << headless << "\n";
    runCommand("cd " + shellQuote(fx.dir()) + " && " + shellQuote(ZORVIN_BINARY) +
               " --display=headless --keys=" + shellQuote(keys) +
               " --screen=" + shellQuote(screens) + " passages 2>/dev/null");
    std::ifstream in(screens);
    const std::string dumped((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    auto wanted = parseDumps(dumped);
    if (run.shownAs) {
        for (HeadlessScreen& w : wanted) {
            run.shownAs(w);
        }
    }
    std::size_t snaps = 0;
    for (const auto& t : tokens(run.script)) {
        snaps += t.rfind("snap", 0) == 0 ? 1 : 0;
    }
    if (wanted.size() != snaps) {
        ADD_FAILURE() << "the headless run gave " << wanted.size() << " reference screens for the "
                      << snaps << " snaps of \"" << run.script << "\"";
        return nullptr;
    }
    auto tmux =
        std::make_unique<TmuxSession>(run.cols, run.rows, fx.dir().string(),
                                      kTerminalEnv + run.env + " " + std::string(ZORVIN_BINARY) +
                                          " --mute --anim-ms=3 passages; stty -a > stty.txt",
                                      run.term);
    EXPECT_TRUE(tmux->waitFor("#{alternate_on}", "1", 10000)) << "the program did not start";
    std::size_t snap = 0;
    for (const auto& t : tokens(run.script)) {
        if (t.rfind("snap", 0) == 0) {
            if (snap >= wanted.size()) {
                break;
            }
            // The first screen comes after the splash tune.
            const auto end = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(snap == 0 ? 15000 : 6000);
            std::string diff;
            do {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                diff = compare(parseCapture(tmux->capture()), wanted[snap], run.cols, run.rows,
                               parseSnap(t));
            } while (!diff.empty() && std::chrono::steady_clock::now() < end);
            EXPECT_EQ(diff, "") << "screen " << snap + 1 << " of the script \"" << run.script
                                << "\"";
            if (!diff.empty()) {
                return tmux;
            }
            if (last != nullptr) {
                *last = wanted[snap];
            }
            ++snap;
            continue;
        }
        const std::string name = tmuxKey(t);
        tmux->key(name.empty() ? t : name, name.empty());
        // Keys apart in time, so that an Esc is never taken for the start of a sequence.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    return tmux;
}

TEST(EndToEnd, EightyColumnsHebrewKeysAndBoxesMatchTheHeadlessScreens) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    fx.passage("DVORIM.TXT");
    fx.passage("DVORIM.MIL");
    fx.passage("GINA.TXT");
    HeadlessScreen last;
    // Opening screen (40 columns), help, menu, the end prompt answered no with a Hebrew letter,
    // an 80-column passage with its boxes opened, help over it, the dictionary panel.
    auto tmux =
        playBoth(fx, {80, 25,
                      "x snap y snap z snap Esc snap ל snap Enter snap/18-23 Down snap/18-23 F1 "
                      "snap q snap/18-23 F10 snap Esc snap/18-23"});
}

TEST(EndToEnd, APointedPassageShowsEachLettersPointsInItsCell) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    fx.passage("YELADIM.TXT");
    fx.passage("YELADIM.MIL");
    HeadlessScreen last;
    // The menu with the pointed title and the passage's screen (its answer windows, in the
    // random order that the terminal seeds from real time, left out).
    auto tmux = playBoth(fx, {80, 25, "x snap y snap z snap Enter snap/18-23"}, &last);
    int pointed = 0;
    for (const auto& row : last.cells) {
        for (const ShownCell& cell : row) {
            pointed += cell.points.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(pointed, 10) << "the screens compared hold too few pointed letters";
}

TEST(EndToEnd, ControlBytesInATitleShowAsGlyphsAndChangeNothingInTheTerminal) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    // Title, clipboard (OSC 52), clear screen, leave the alternate screen, a C1 CSI, a bell.
    fx.passageWithTitle("GINA.TXT", "ACTRL.TXT",
                        "\x1b]0;owned\x07\x1b]52;c;SGk=\x07\x1b[2J\x1b[?1049l\x9b"
                        "31m\x07");
    fs::copy_file(kContent / "passages" / "GINA.MIL", fx.dir() / "passages" / "ACTRL.MIL");
    fx.passage("GINA.TXT");
    const int cols = 90;
    const int rows = 27;
    auto tmux = playBoth(
        fx, {cols, rows, "x snap y snap z snap Enter snap/18-23 F10 snap/18-23 Esc snap/18-23",
             "screen"});
    EXPECT_NE(tmux->format("#{pane_title}"), "owned");
    EXPECT_EQ(tmux->format("#{alternate_on}"), "1");
    EXPECT_EQ(tmux->buffers(), "") << "nothing reached the clipboard";
}

bool isHebrewLetter(char32_t c) {
    return c >= U'\u05D0' && c <= U'\u05EA';
}

// A sample passage with its dictionary, played headless and in tmux with env set for the
// program, each headless screen changed by shownAs as the terminal shows it.
void playAs(const std::string& script, const std::string& env,
            const std::function<void(HeadlessScreen&)>& shownAs) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    fx.passage("DVORIM.TXT");
    fx.passage("DVORIM.MIL");
    playBoth(fx, {80, 25, script, "tmux-256color", env, shownAs});
}

// kitty shows each run of Hebrew letters reversed, so the program sends it reversed; what a
// terminal then shows of it (tmux shows cells as sent) is each run reversed once more.
TEST(EndToEnd, KittyIsSentEachRunOfHebrewLettersReversed) {
    playAs("x snap y snap z snap Enter snap/18-23 F10 snap", "KITTY_WINDOW_ID=3",
           [](HeadlessScreen& screen) {
               for (auto& row : screen.cells) {
                   for (auto it = row.begin(); it != row.end();) {
                       auto end = std::find_if_not(
                           it, row.end(), [](const ShownCell& c) { return isHebrewLetter(c.ch); });
                       for (auto a = it, b = end; a < b && a < --b; ++a) {
                           std::swap(a->ch, b->ch);
                       }
                       it = end == it ? end + 1 : end;
                   }
               }
           });
}

// GNOME Terminal and Xfce Terminal (VTE) open their menu on F10: the key-hint row names Tab.
TEST(EndToEnd, KeyHintsNameTabWhereTheTerminalTakesF10) {
    playAs("x snap y snap z snap Enter snap/18-23", "VTE_VERSION=7006", [](HeadlessScreen& screen) {
        auto& row = screen.cells[24];
        for (std::size_t i = 0; i + 2 < row.size(); ++i) {
            if (row[i].ch == U'F' && row[i + 1].ch == U'1' && row[i + 2].ch == U'0') {
                row[i].ch = U'T';
                row[i + 1].ch = U'a';
                row[i + 2].ch = U'b';
            }
        }
    });
}

// Screen readers and braille displays on a terminal read where the cursor is: it stands, not
// shown, where the reading starts on the highlighted passage, the prompt's box, the first
// answer window and the message box, and goes back when a box closes.
TEST(EndToEnd, TheCursorStandsWhereThePupilIs) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    fx.passage("DVORIM.TXT");
    fx.passage("GINA.TXT");
    // The opening screens, each waited for, up to the menu.
    auto tmux = playBoth(fx, {80, 25, "x snap y snap z snap"});
    ASSERT_NE(tmux, nullptr);
    struct Step {
        std::string key;   // a tmux key name or a literal character
        std::string want;  // column,row (from 0),shown
    };
    const std::vector<Step> steps = {
        {"", "72,8,0"},        // the first passage of the menu
        {"Down", "72,9,0"},    // the second
        {"Esc", "5,10,0"},     // the prompt's box
        {"k", "72,9,0"},       // back on the second passage
        {"Up", "72,8,0"},      //
        {"Enter", "70,17,0"},  // the first answer window
        {"Esc", "5,10,0"},     // the prompt's box
        {"k", "70,17,0"},      //
        {"x", "70,17,0"},      // a key the exercise ignores
    };
    for (const Step& step : steps) {
        if (!step.key.empty()) {
            // Keys apart in time, as a pupil types them.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const std::string name = tmuxKey(step.key);
            tmux->key(name.empty() ? step.key : name, name.empty());
        }
        EXPECT_TRUE(tmux->waitFor("#{cursor_x},#{cursor_y},#{cursor_flag}", step.want, 6000))
            << "after " << step.key << ": "
            << tmux->format("#{cursor_x},#{cursor_y},#{cursor_flag}") << ", want " << step.want;
    }
}

// After the run, the tty the program ran on is back in line mode with echo, off the alternate
// screen, with the cursor shown.
void expectTtyRestored(TmuxSession& tmux, const Fixture& fx) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(fx.dir() / "done.txt") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(fx.dir() / "done.txt")) << "the program did not end";
    std::ifstream in(fx.dir() / "stty.txt");
    const std::string stty((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
}

TEST(EndToEnd, TerminalIsRestoredAfterAFatalError) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.passage("GINA.TXT");
    // The opening text is there when the run starts, but far too large to be read.
    std::ofstream(fx.dir() / "kelvra.2") << "An opening text\r\n";
    fs::resize_file(fx.dir() / "kelvra.2", 8u << 20);
    TmuxSession tmux(
        80, 25, fx.dir().string(),
        std::string(ZORVIN_BINARY) +
            " --mute passages; echo rc=$?; stty -a > stty.txt; touch done.txt; sleep 30");
    ASSERT_TRUE(tmux.waitFor("#{alternate_on}", "1", 10000));
    tmux.key("x", true);  // ends the splash after its tune
    expectTtyRestored(tmux, fx);
    const std::string shown = tmux.capture();
    EXPECT_NE(shown.find("kelvra.2"), std::string::npos) << "the report is readable";
    EXPECT_NE(shown.find("rc=1"), std::string::npos);
}

TEST(EndToEnd, TerminalIsRestoredAfterSigterm) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    Fixture fx;
    fx.supportFiles();
    fx.passage("GINA.TXT");
    TmuxSession tmux(80, 25, fx.dir().string(),
                     "sh -c 'echo $$ > pid.txt; exec " + std::string(ZORVIN_BINARY) +
                         " --mute passages'; stty -a > stty.txt; touch done.txt; sleep 30");
    ASSERT_TRUE(tmux.waitFor("#{alternate_on}", "1", 10000));
    std::ifstream pidFile(fx.dir() / "pid.txt");
    int pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    expectTtyRestored(tmux, fx);
}

// An 80 x 24 terminal (xterm's and GNOME Terminal's default) gets the notice, which offers the
// drill's own window only where a desktop is at hand; Esc leaves it, with the terminal restored.
TEST(EndToEnd, EscLeavesTheNoticeOfATerminalOneRowShort) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    for (const std::string display : {"", ":5"}) {
        SCOPED_TRACE(display);
        Fixture fx;
        fx.supportFiles();
        fx.passage("GINA.TXT");
        const std::string env = display.empty() ? "env -u DISPLAY -u WAYLAND_DISPLAY "
                                                : "env -u WAYLAND_DISPLAY DISPLAY=" + display + " ";
        TmuxSession tmux(80, 24, fx.dir().string(),
                         env + ZORVIN_BINARY +
                             " --mute passages; echo rc=$?; stty -a > stty.txt; touch done.txt; "
                             "sleep 30");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string shown;
        while ((shown = tmux.capture()).find("Press Esc to leave.") == std::string::npos &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(shown.find("Press Esc to leave."), std::string::npos) << shown;
#ifdef ZORVIN_HAVE_WINDOW
        EXPECT_EQ(shown.find("zorvin --display=window") != std::string::npos, !display.empty())
            << shown;
#endif
        tmux.key("Escape");
        expectTtyRestored(tmux, fx);
        EXPECT_NE(tmux.capture().find("rc=0"), std::string::npos) << tmux.capture();
    }
}

}  // namespace
}  // namespace zorvin::test
