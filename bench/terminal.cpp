// The terminal display in a pseudo-terminal: what a scripted session costs in bytes sent to
// the terminal and in CPU time, and what the program costs while it waits for a key.
// Figures come out as counters; each benchmark runs once (they measure seconds of real time).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Run.h"
#include "terminal/PtyChild.h"

namespace {

using zorvin::test::PtyChild;

int runProgram(const std::vector<std::string>& args) {
    std::filesystem::current_path(ZORVIN_CONTENT_DIR);  // the sample support files
    return zorvin::runZorvin(args);
}

// CPU time of every thread of a running process, in milliseconds.
double cpuMsOf(pid_t pid) {
    double ns = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(t.path() / "schedstat");
        double run = 0;
        in >> run;
        ns += run;
    }
    return ns / 1e6;
}

// Types keys with a pause after each, reading the terminal meanwhile.
void type(PtyChild& c, const std::vector<std::string>& keys, int pauseMs) {
    for (const auto& k : keys) {
        c.send(k);
        c.drain(pauseMs);
    }
}

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kDown = "\x1b[B";
const std::string kUp = "\x1b[A";
const std::string kF1 = "\x1bOP";
const std::string kF10 = "\x1b[21~";
const std::string kYes = "\xd7\x9b";  // kaf
const std::string kNo = "\xd7\x9c";   // lamed

// Start-up to the menu, a passage with scrolling, help, dictionary, answers, the end prompt,
// and the end of the program.
void BM_TerminalScriptedSession(benchmark::State& state) {
    for (auto _ : state) {
        PtyChild c(80, 25, [](PtyChild&) { return runProgram({"--mute", "passages"}); });
        c.drain(500);
        c.send("x");  // ends the splash once its tune has played
        c.drain(7500);
        type(c, {"y", "z"}, 600);  // opening text, help, then the menu
        type(c, {kDown, kUp, kEsc, kNo, kEnter}, 400);
        c.drain(1500);  // the exercise screen opens its boxes
        type(c, {kDown, kDown, kUp, kF1, "q", kF10, kDown, kEnter, "q", kEsc}, 400);
        type(c, {"1", "q", "2", "q", "3", "q", "1", "q", "2", "q", "3", "q"}, 400);
        type(c, {kEsc, kYes, "q", kEsc, kEsc, kEsc, kYes}, 500);
        const int st = c.wait(3000);
        if (st == -1) {
            ::kill(c.pid(), SIGTERM);
            c.wait(2000);
        }
        rusage ru{};
        ::getrusage(RUSAGE_CHILDREN, &ru);
        state.counters["bytes_to_terminal"] = static_cast<double>(c.output().size());
        state.counters["child_cpu_ms_total"] =
            static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
        state.counters["ended_by_itself"] = st != -1 ? 1 : 0;
    }
}
BENCHMARK(BM_TerminalScriptedSession)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10 s at the opening screen (a polling key test) and 10 s in the passage menu (a key read).
void BM_TerminalIdleCpu(benchmark::State& state) {
    for (auto _ : state) {
        PtyChild c(80, 25, [](PtyChild&) { return runProgram({"--mute", "passages"}); });
        c.drain(500);
        c.send("x");
        c.drain(8000);
        double before = cpuMsOf(c.pid());
        c.drain(10000);
        state.counters["idle_cpu_ms_10s_key_test_loop"] = cpuMsOf(c.pid()) - before;
        type(c, {"y", "z"}, 1000);
        before = cpuMsOf(c.pid());
        c.drain(10000);
        state.counters["idle_cpu_ms_10s_key_read"] = cpuMsOf(c.pid()) - before;
        ::kill(c.pid(), SIGTERM);
        c.wait(2000);
    }
}
BENCHMARK(BM_TerminalIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
