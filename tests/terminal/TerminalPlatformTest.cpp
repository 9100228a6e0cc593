// The terminal backend driven through a pseudo-terminal: keys in, timing, what reaches the
// terminal, and the terminal put back on every way out.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <ostream>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "PtyChild.h"
#include "displays/terminal/TerminalPlatform.h"
#include "platform/Errors.h"
#include "screen/Screen.h"
#include "text/Cp862.h"

// The program is linked with --wrap=pipe (tests/CMakeLists.txt): every pipe() of the terminal
// backend comes here, and fails as under "ulimit -n 4" once a child has asked for it.
namespace {
bool gPipesFail = false;
}  // namespace

extern "C" int __real_pipe(int fds[2]);  // NOLINT(bugprone-reserved-identifier)
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __wrap_pipe(int fds[2]) {
    if (gPipesFail) {
        errno = EMFILE;
        return -1;
    }
    return __real_pipe(fds);
}

namespace zorvin {
namespace {

using test::PtyChild;

long msSince(std::chrono::steady_clock::time_point t0) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count());
}

double cpuMs() {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
}

// Draws a first screen and shows it, as the program does before its first wait.
void drawSomething(Platform& p, Screen& s) {
    s.setTextMode(80);
    s.hideCursor();
    const std::string_view hello = "שלום"_cp;
    for (std::size_t i = 0; i < hello.size(); ++i) {
        s.setCell(static_cast<int>(i) + 1, 1, static_cast<std::uint8_t>(hello[i]), 0x1F);
    }
    p.delay(1);
}

TEST(TerminalKeys, TerminalBytesArriveAsTheProgramsCodes) {
    PtyChild c(80, 25, [](PtyChild& self) {
        auto p = makeTerminalPlatform({0, true});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        self.report("ready");
        std::string codes;
        for (int i = 0; i < 10; ++i) {
            codes += std::to_string(p->readKey()) + " ";
        }
        self.report(codes);
        self.report("esc");
        const auto t0 = std::chrono::steady_clock::now();
        const int k = p->readKey();
        self.report(std::to_string(k) + " " + std::to_string(msSince(t0)));
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "ready");
    c.send("\x1b[A\x1bOB\xd7\x9b\xd7\x9c\r\x1b[21~7");
    EXPECT_EQ(c.nextReport(), "0 72 0 80 139 140 13 0 68 55 ");
    ASSERT_EQ(c.nextReport(), "esc");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    c.send("\x1b");
    std::istringstream in(c.nextReport());
    int key = 0;
    long ms = 0;
    in >> key >> ms;
    EXPECT_EQ(key, 27);
    // 30 ms before it was typed, 50 ms to tell it from a sequence, and some slack for a busy CI.
    EXPECT_GE(ms, 75);
    EXPECT_LE(ms, 200);
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

TEST(TerminalTiming, WaitsSleepInTheKernelAndKeepTheirTime) {
    PtyChild c(80, 25, [](PtyChild& self) {
        auto p = makeTerminalPlatform({12, true});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        auto t0 = std::chrono::steady_clock::now();
        p->delay(100);
        self.report("delay " + std::to_string(msSince(t0)));
        t0 = std::chrono::steady_clock::now();
        p->playTone(440, 200);
        self.report("tone " + std::to_string(msSince(t0)));
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) {
            p->frameDrawn();
        }
        self.report("frames " + std::to_string(msSince(t0)));
        t0 = std::chrono::steady_clock::now();
        const bool waiting = p->keyWaiting();
        self.report("test " + std::to_string(waiting) + " " + std::to_string(msSince(t0)));
        // A polling loop like the one at start-up.
        double cpu0 = cpuMs();
        t0 = std::chrono::steady_clock::now();
        while (msSince(t0) < 1000) {
            p->keyWaiting();
        }
        self.report("pollcpu " + std::to_string(static_cast<int>(cpuMs() - cpu0)));
        self.report("idle");
        cpu0 = cpuMs();
        const int k = p->readKey();
        self.report("idlecpu " + std::to_string(static_cast<int>(cpuMs() - cpu0)) + " " +
                    std::to_string(k));
        return 0;
    });
    auto value = [&](const std::string& name) {
        std::istringstream in(c.nextReport());
        std::string got;
        long v = -1;
        in >> got;
        if (name == "test") {
            long w = 0;
            in >> w;
            EXPECT_EQ(w, 0) << "no key was typed";
        }
        in >> v;
        EXPECT_EQ(got, name);
        return v;
    };
    const long d = value("delay");
    EXPECT_GE(d, 100);
    EXPECT_LE(d, 130);
    const long t = value("tone");
    EXPECT_GE(t, 200);
    EXPECT_LE(t, 230) << "the silent tone takes exactly its time";
    const long f = value("frames");
    EXPECT_GE(f, 120);
    EXPECT_LE(f, 200);
    const long kt = value("test");
    EXPECT_LE(kt, 60) << "a key test answers promptly";
    EXPECT_LE(value("pollcpu"), 20) << "a polling loop must not spin";
    ASSERT_EQ(c.nextReport(), "idle");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    c.send("z");
    std::istringstream in(c.nextReport());
    std::string name;
    int cpu = -1;
    int key = 0;
    in >> name >> cpu >> key;
    EXPECT_EQ(name, "idlecpu");
    EXPECT_LE(cpu, 8) << "1.5 s at a key wait";
    EXPECT_EQ(key, 'z');
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

TEST(TerminalOutput, ControlCodesInCellsReachTheTerminalAsGlyphsOnly) {
    PtyChild c(80, 25, [](PtyChild& self) {
        auto p = makeTerminalPlatform({0, true});
        Screen s;
        p->attach(s);
        s.setTextMode(80);
        s.hideCursor();
        p->delay(1);
        self.report("cleared");
        p->readKey();
        // Esc, BEL, CSI's bytes, the rest of C0, 127 and the old C1 range of other code pages.
        const std::uint8_t codes[] = {0x1B, 0x07, 0x9B, 0x9D, 0x90, 0x08, 0x0A, 0x0D, 0x00,
                                      0x7F, 0x0E, 0x0F, 0x18, 0x1A, 0x84, 0x9C, 0x05, 0x1F};
        int col = 1;
        for (std::uint8_t ch : codes) {
            s.setCell(col++, 3, ch, 0x4E);
        }
        s.setCell(1, 5, 'B', 0xCE);  // bit 7: blinking
        p->delay(1);
        self.report("drawn");
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "cleared");
    c.drain(50);
    const std::size_t mark = c.output().size();
    c.send("x");
    ASSERT_EQ(c.nextReport(), "drawn");
    EXPECT_TRUE(WIFEXITED(c.wait()));
    const std::string drawn = c.output().substr(mark);
    for (const char* glyph :
         {"\u2190", "\u2022", "\u00A2", "\u00A5", "\u05E0", "\u25D8", "\u25D9", "\u266A", "\u2302",
          "\u2191", "\u2192", "\u05D4", "\u00A3", "\u2663", "\u25BC"}) {
        EXPECT_NE(drawn.find(glyph), std::string::npos) << "glyph " << glyph;
    }
    // Between the drawing and the end, nothing but the library's own escape sequences and
    // cursor moves (CR, LF, BS, TAB) and printable text: no bell, no shift-out, no C1 control.
    for (char ch : drawn) {
        const auto b = static_cast<unsigned char>(ch);
        EXPECT_TRUE(b >= 0x20 || b == 0x1B || b == '\r' || b == '\n' || b == '\b' || b == '\t')
            << "byte " << int(b);
    }
    EXPECT_EQ(drawn.find("\xc2\x9b"), std::string::npos);
    EXPECT_TRUE(drawn.find(";5m") != std::string::npos || drawn.find("[5m") != std::string::npos)
        << "blink asked for";
    EXPECT_EQ(drawn.find("\xc2\x9d"), std::string::npos);
}

enum class Ending {
    kSigterm,
    kSigint,
    kSighup,
    kSigusr1,
    kSigalrm,
    kSigpipe,
    kSigrtmin,
    kExit,
    kUncaught,
    kFatalError
};

struct EndingCase {
    const char* name;
    Ending how;
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalRestored : public ::testing::TestWithParam<EndingCase> {};

// After the end the tty is back in line mode with echo, the alternate screen has been left and
// the cursor shown again.
void expectRestored(const PtyChild& c) {
    const termios t = c.mode();
    EXPECT_NE(t.c_lflag & ECHO, 0u);
    EXPECT_NE(t.c_lflag & ICANON, 0u);
    const std::string& out = c.output();
    const auto entered = out.rfind("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos) << "alternate screen left";
    const auto hidden = out.rfind("\x1b[?25l");
    const auto shown = out.rfind("\x1b[?25h");
    ASSERT_NE(shown, std::string::npos);
    EXPECT_TRUE(hidden == std::string::npos || shown > hidden) << "cursor shown again";
}

TEST_P(TerminalRestored, OnEveryWayOut) {
    const Ending how = GetParam().how;
    PtyChild c(80, 25, [how](PtyChild& self) {
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts the program
        try {
            auto p = makeTerminalPlatform({0, true});
            Screen s;
            p->attach(s);
            drawSomething(*p, s);
            self.report("ready");
            switch (how) {
                case Ending::kExit:
                    std::exit(1);
                case Ending::kUncaught:
                    std::thread([] { throw std::runtime_error("out of nowhere"); }).join();
                    break;
                case Ending::kFatalError:
                    throw FatalError("kelvra.2: no such file");
                default:
                    p->readKey();
            }
        } catch (const FatalError&) {
            return 1;
        }
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "ready");
    c.drain(20);
    const int sig = how == Ending::kSigterm    ? SIGTERM
                    : how == Ending::kSigint   ? SIGINT
                    : how == Ending::kSighup   ? SIGHUP
                    : how == Ending::kSigusr1  ? SIGUSR1
                    : how == Ending::kSigalrm  ? SIGALRM
                    : how == Ending::kSigpipe  ? SIGPIPE
                    : how == Ending::kSigrtmin ? SIGRTMIN + 1
                                               : 0;
    if (sig != 0) {
        ::kill(c.pid(), sig);
    }
    const int st = c.wait();
    ASSERT_NE(st, -1) << "the child did not end";
    if (sig != 0) {
        ASSERT_TRUE(WIFSIGNALED(st));
        EXPECT_EQ(WTERMSIG(st), sig) << "the process dies of the signal it got";
    }
    expectRestored(c);
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestored,
                         ::testing::Values(EndingCase{"sigterm", Ending::kSigterm},
                                           EndingCase{"sigint", Ending::kSigint},
                                           EndingCase{"sighup", Ending::kSighup},
                                           EndingCase{"sigusr1", Ending::kSigusr1},
                                           EndingCase{"sigalrm", Ending::kSigalrm},
                                           EndingCase{"sigpipe", Ending::kSigpipe},
                                           EndingCase{"sigrtmin", Ending::kSigrtmin},
                                           EndingCase{"exit", Ending::kExit},
                                           EndingCase{"uncaught", Ending::kUncaught},
                                           EndingCase{"fatal", Ending::kFatalError}),
                         [](const auto& p) { return std::string(p.param.name); });

// How often the terminal was asked for a size (CSI 8 ; rows ; columns t).
int growRequests(const std::string& out) {
    static const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
    return static_cast<int>(
        std::distance(std::sregex_iterator(out.begin(), out.end(), request), {}));
}

TEST(TerminalOutput, SmallTerminalShowsANoticeAndResumesWhenResized) {
    PtyChild c(60, 20, [](PtyChild& self) {
        auto p = makeTerminalPlatform({0, true});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        self.report("ready");
        const int k = p->readKey();
        self.report("key " + std::to_string(k));
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "ready");
    c.waitForOutput(0, {"at least 80 x 25"});
    EXPECT_NE(c.output().find("at least 80 x 25"), std::string::npos);
    // The Hebrew lines, in screen order: "יש להגדיל את המסוף:" ending in "ףוסמה".
    EXPECT_TRUE(c.waitForOutput(0, {"\u05E3\u05D5\u05E1\u05DE\u05D4", "60 x 20"}));
    EXPECT_EQ(c.output().find("\u05DD"), std::string::npos)
        << "no cells while too small (the notice has no final mem)";
    EXPECT_NE(c.output().find("Press Esc to leave."), std::string::npos);
    EXPECT_EQ(c.output().find("--display=window"), std::string::npos)
        << "no window is offered where none can open";
    EXPECT_EQ(growRequests(c.output()), 0) << "not asked to grow";
    c.send("x");  // typed at the notice: dropped
    c.drain(50);
    const std::size_t mark = c.output().size();
    c.resize(100, 30);
    c.waitForOutput(mark, {"\u05DD"});
    EXPECT_NE(c.output().find("\u05DD", mark), std::string::npos) << "screen back after resize";
    c.send("y");
    EXPECT_EQ(c.nextReport(), "key 121");
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

struct GrowCase {
    const char* name;
    int cols, rows;
    bool askToGrow;
    const char* request;  // what the terminal is asked, or null for nothing
    bool grows;           // the terminal does as asked
};

void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

class GrowRequest : public ::testing::TestWithParam<GrowCase> {};

// A terminal a little too small is asked once, at start, for the size the screen needs, never
// for less than it has; the screen comes as soon as it has grown, the notice if it does not.
TEST_P(GrowRequest, ATerminalTooSmallIsAskedToGrowWhereItCan) {
    const GrowCase& g = GetParam();
    PtyChild c(g.cols, g.rows, [&g](PtyChild& self) {
        TerminalOptions options{0, true};
        options.askToGrow = g.askToGrow;
        auto p = makeTerminalPlatform(options);
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        self.report("ready");
        return 0;
    });
    if (g.request != nullptr) {
        ASSERT_TRUE(c.waitForOutput(0, {g.request}));
        if (g.grows) {
            c.resize(std::max(g.cols, 80), std::max(g.rows, 25));
        }
    }
    ASSERT_EQ(c.nextReport(), "ready");
    EXPECT_TRUE(WIFEXITED(c.wait()));
    const std::string& out = c.output();
    EXPECT_EQ(growRequests(out), g.request == nullptr ? 0 : 1);
    const bool fits = g.grows || (g.cols >= 80 && g.rows >= 25);
    EXPECT_EQ(out.find("at least 80 x 25") != std::string::npos, !fits);
    EXPECT_EQ(out.find("\u05DD") != std::string::npos, fits) << "the screen's cells";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GrowRequest,
    ::testing::Values(GrowCase{"row_short", 80, 24, true, "\x1b[8;25;80t", true},
                      GrowCase{"wide_and_low_keeps_its_width", 132, 20, true, "\x1b[8;25;132t",
                               true},
                      GrowCase{"narrow_keeps_its_height", 60, 40, true, "\x1b[8;40;80t", true},
                      GrowCase{"refused", 80, 24, true, "\x1b[8;25;80t", false},
                      GrowCase{"not_a_terminal_that_grows", 80, 24, false, nullptr, false},
                      GrowCase{"large_enough", 80, 25, true, nullptr, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The notice says how to leave and Esc does leave, at once even in the middle of a long delay
// (the splash tune plays behind the notice), with the terminal given back; other keys typed at
// the notice, extended ones too, do nothing. Where a desktop is at hand the notice offers the
// drill's own window.
TEST(TerminalOutput, EscAtTheNoticeLeavesInOrder) {
    PtyChild c(80, 24, [](PtyChild& self) {
        TerminalOptions options{0, true};
        options.offerWindow = true;
        try {
            auto p = makeTerminalPlatform(options);
            Screen s;
            p->attach(s);
            drawSomething(*p, s);
            self.report("ready");
            p->delay(20000);
            self.report("delay over");
        } catch (const ProgramExit& e) {
            self.report("exit " + std::to_string(e.code));
        }
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "ready");
    EXPECT_TRUE(c.waitForOutput(
        0, {"Press Esc to leave.", "Or open it in a window of its own:", "zorvin --display=window",
            // "יש ללחוץ על Esc כדי לצאת." in screen order
            "\u05EA\u05D0\u05E6\u05DC \u05D9\u05D3\u05DB Esc"}));
    c.send("x");
    c.send("\x1bOP");  // F1
    c.send("\x1b[B");  // Down
    EXPECT_EQ(c.nextReport(300), "") << "still at the notice";
    const auto t0 = std::chrono::steady_clock::now();
    c.send("\x1b");
    EXPECT_EQ(c.nextReport(), "exit 0");
    EXPECT_LT(msSince(t0), 2000);
    ASSERT_TRUE(WIFEXITED(c.wait()));
    expectRestored(c);
}

// Ctrl-Z needs a job-controlling parent: the child plays a small shell that runs the program in
// its own foreground process group, watches it stop, and continues it.
TEST(TerminalSuspend, CtrlZGivesTheTerminalBackAndResumeRedraws) {
    PtyChild c(80, 25, [](PtyChild& self) {
        ::signal(SIGTTOU, SIG_IGN);
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            ::signal(SIGTTOU, SIG_DFL);
            auto p = makeTerminalPlatform({0, true});
            Screen s;
            p->attach(s);
            drawSomething(*p, s);
            self.report("ready");
            const int k = p->readKey();
            self.report("key " + std::to_string(k));
            ::_exit(0);
        }
        ::setpgid(job, job);
        int st = 0;
        ::waitpid(job, &st, WUNTRACED);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        termios t{};
        ::tcgetattr(STDIN_FILENO, &t);
        self.report(std::string(WIFSTOPPED(st) ? "stopped" : "not stopped") +
                    ((t.c_lflag & ECHO) != 0 && (t.c_lflag & ICANON) != 0 ? " restored" : " raw"));
        ::tcsetpgrp(STDIN_FILENO, job);
        ::kill(-job, SIGCONT);
        ::waitpid(job, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : 50;
    });
    ASSERT_EQ(c.nextReport(), "ready");
    c.drain(20);
    // The mark is taken before Ctrl-Z: the redraw may already have been read by the time the
    // report arrives, and nothing before the resume takes the screen or draws Hebrew.
    const std::size_t mark = c.output().size();
    c.send("\x1a");
    EXPECT_EQ(c.nextReport(), "stopped restored");
    c.waitForOutput(mark, {"\x1b[?1049h", "\u05E9"});
    EXPECT_NE(c.output().find("\x1b[?1049h", mark), std::string::npos) << "screen taken again";
    EXPECT_NE(c.output().find("\u05E9", mark), std::string::npos) << "cells drawn again";
    c.send("q");
    EXPECT_EQ(c.nextReport(), "key 113");
    const int st = c.wait();
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
}

}  // namespace
}  // namespace zorvin

namespace zorvin {
namespace {

struct ToneTimeCase {
    const char* name;
    bool mute;
    const char* alsaConfig;  // the configuration ALSA reads instead of the system's
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const ToneTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class ToneTime : public ::testing::TestWithParam<ToneTimeCase> {};

// Muted, without a device, or sounding: a tone takes exactly its time.
TEST_P(ToneTime, ToneTakesItsTimeWithOrWithoutADevice) {
    const ToneTimeCase tc = GetParam();
    const std::string config = "/tmp/zorvin-tone-time-" + std::to_string(::getpid()) + ".conf";
    std::ofstream(config) << tc.alsaConfig;
    PtyChild c(80, 25, [tc, &config](PtyChild& self) {
        ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        auto p = makeTerminalPlatform({0, tc.mute});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        std::string times;
        for (int ms : {200, 50, 400}) {
            const auto t0 = std::chrono::steady_clock::now();
            p->playTone(660, ms);
            times += std::to_string(msSince(t0) - ms) + " ";
        }
        self.report(times);
        return 0;
    });
    std::istringstream in(c.nextReport(8000));
    for (int i = 0; i < 3; ++i) {
        long over = -1;
        in >> over;
        EXPECT_GE(over, 0) << tc.name;
        EXPECT_LE(over, 25) << tc.name;
    }
    EXPECT_TRUE(WIFEXITED(c.wait()));
    ::unlink(config.c_str());
}

constexpr const char* kFileDevice =
    "pcm.!default { type file slave.pcm { type null } file \"/dev/null\" format \"raw\" }\n";

INSTANTIATE_TEST_SUITE_P(Devices, ToneTime,
                         ::testing::Values(ToneTimeCase{"muted", true, kFileDevice},
                                           ToneTimeCase{"no_device", false, "# none\n"},
                                           ToneTimeCase{"file_device", false, kFileDevice}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TerminalSound, AMutedRunMapsNoAudioLibrary) {
    PtyChild c(80, 25, [](PtyChild& self) {
        auto audioMapped = [] {
            std::ifstream maps("/proc/self/maps");
            std::string line;
            while (std::getline(maps, line)) {
                if (line.find("libSDL2") != std::string::npos ||
                    line.find("libasound") != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        if (audioMapped()) {
            self.report("skip");
            return 0;
        }
        auto p = makeTerminalPlatform({0, true});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        for (int hz : {440, 660, 880}) {
            p->playTone(hz, 20);
        }
        p->keyWaiting();
        self.report(audioMapped() ? "mapped" : "none");
        return 0;
    });
    const std::string got = c.nextReport();
    if (got == "skip") {
        GTEST_SKIP() << "an earlier test in this process loaded the audio library";
    }
    EXPECT_EQ(got, "none");
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

}  // namespace
}  // namespace zorvin

namespace zorvin {
namespace {

TEST(TerminalOutput, BellRingsAtOnce) {
    PtyChild c(80, 25, [](PtyChild& self) {
        auto p = makeTerminalPlatform({0, true});
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        self.report("drawn");
        p->readKey();
        p->bell();
        self.report("rang");
        p->readKey();
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "drawn");
    c.drain(30);
    EXPECT_EQ(c.output().find('\x07'), std::string::npos);
    c.send("a");
    ASSERT_EQ(c.nextReport(), "rang");
    c.waitForOutput(0, {"\x07"});
    EXPECT_NE(c.output().find('\x07'), std::string::npos) << "the bell reached the terminal";
    c.send("b");
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

TEST(TerminalOutput, AnimationStepsReachTheTerminalOnlyWhenPaced) {
    // Each step draws another Hebrew letter into one cell (code page 862 codes 80h-82h); the
    // final state is a fourth.
    const char* const stepGlyphs[] = {"\u05D0", "\u05D1", "\u05D2"};
    const char* const finalGlyph = "\u05D3";
    for (const int animMs : {0, 1}) {
        PtyChild c(80, 25, [animMs](PtyChild& self) {
            auto p = makeTerminalPlatform({animMs, true});
            Screen s;
            p->attach(s);
            s.setTextMode(80);
            s.hideCursor();
            p->delay(1);
            self.report("drawn");
            p->readKey();
            for (const int step : {0x80, 0x81, 0x82}) {
                s.setCell(10, 10, static_cast<std::uint8_t>(step), 0x1F);
                p->frameDrawn();
            }
            s.setCell(10, 10, 0x83, 0x1F);
            p->delay(1);
            self.report("animated");
            p->readKey();
            return 0;
        });
        ASSERT_EQ(c.nextReport(), "drawn");
        c.drain(30);
        const std::size_t mark = c.output().size();
        c.send("a");
        ASSERT_EQ(c.nextReport(), "animated");
        EXPECT_TRUE(c.waitForOutput(mark, {finalGlyph})) << "pace " << animMs;
        const std::string steps = c.output().substr(mark);
        for (const char* glyph : stepGlyphs) {
            EXPECT_EQ(steps.find(glyph) != std::string::npos, animMs > 0)
                << "step " << glyph << " at pace " << animMs;
        }
        c.send("b");
        EXPECT_TRUE(WIFEXITED(c.wait()));
    }
}

// The message suggests what can be done instead: setting TERM, or the drill's own window where
// a desktop is at hand; never the test display.
TEST(TerminalOutput, AnUnsetTermIsSaidSo) {
    for (const bool offerWindow : {false, true}) {
        PtyChild c(80, 25, [offerWindow](PtyChild& self) {
            ::unsetenv("TERM");
            TerminalOptions options{0, true};
            options.offerWindow = offerWindow;
            try {
                auto p = makeTerminalPlatform(options);
            } catch (const FatalError& e) {
                self.report(e.what());
                return 1;
            }
            return 0;
        });
        const std::string message = c.nextReport();
        EXPECT_EQ(message.rfind("TERM is not set", 0), 0u) << message;
        EXPECT_NE(message.find("TERM=xterm-256color"), std::string::npos) << message;
        EXPECT_EQ(message.find("--display=window") != std::string::npos, offerWindow) << message;
        EXPECT_EQ(message.find("headless"), std::string::npos) << message;
        const int st = c.wait();
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1);
    }
}

// Under "ulimit -n 4" the wake-up pipe cannot be made; a resize is still noticed. The
// sanitizers need free descriptors of their own, so the pipe is refused through the seam at
// the top of this file rather than by a limit.
TEST(TerminalOutput, ResizesAreNoticedWithoutAWakeUpPipe) {
    PtyChild c(80, 25, [](PtyChild& self) {
        gPipesFail = true;
        std::unique_ptr<Platform> p;
        try {
            p = makeTerminalPlatform({0, true});
        } catch (const std::exception& e) {
            self.report(e.what());
            return 1;
        }
        Screen s;
        p->attach(s);
        drawSomething(*p, s);
        int fds[2];
        self.report(::pipe(fds) != 0 && errno == EMFILE ? "ready, no pipe" : "ready, pipe");
        const int k = p->readKey();
        self.report("key " + std::to_string(k));
        return 0;
    });
    ASSERT_EQ(c.nextReport(), "ready, no pipe");
    c.drain(50);
    const std::size_t mark = c.output().size();
    c.resize(60, 20);
    EXPECT_TRUE(c.waitForOutput(mark, {"at least 80 x 25"})) << "the resize was noticed";
    c.resize(80, 25);
    c.drain(300);
    c.send("k");
    EXPECT_EQ(c.nextReport(), "key 107");
    EXPECT_TRUE(WIFEXITED(c.wait()));
}

TEST(TerminalOutput, TerminalThatCannotPlaceTheCursorIsAClearError) {
    PtyChild c(80, 25, [](PtyChild& self) {
        ::setenv("TERM", "dumb", 1);
        try {
            auto p = makeTerminalPlatform({0, true});
        } catch (const FatalError& e) {
            self.report(e.what());
            return 1;
        }
        return 0;
    });
    EXPECT_NE(c.nextReport().find("\"dumb\" cannot place the cursor"), std::string::npos);
    const int st = c.wait();
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1);
    const termios t = c.mode();
    EXPECT_NE(t.c_lflag & ECHO, 0u);
}

}  // namespace
}  // namespace zorvin
