#pragma once
// Runs the built program as a child process in a scratch directory, with a time limit, so that
// the command line and the headless contract are tested exactly as tools outside see them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zorvin::test {

namespace fs = std::filesystem;

// A scratch directory holding the child's working directory ("cwd") and its captured output.
class Sandbox {
  public:
    Sandbox() {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("zorvin-run-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_ / "cwd");
        fs::create_directories(root_ / "io");
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path cwd() const { return root_ / "cwd"; }
    // A path for files the test hands to the program or reads back (outside the cwd).
    std::string io(const std::string& name) const { return (root_ / "io" / name).string(); }

    void write(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A text file of lines, each ended by CR LF as teachers' editors write them.
    void writeLines(const fs::path& path, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const auto& l : lines) {
            bytes += l + "\r\n";
        }
        write(path, bytes);
    }
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    fs::path root_;
};

struct RunResult {
    int exitCode = -1;  // -1: killed after the time limit, or ended by a signal
    std::string out;
    std::string err;
};

inline constexpr auto kRunLimit = std::chrono::seconds(60);

// Starts the program in box.cwd() with args and stdinText on standard input. inChild, when
// given, runs in the child just before the program starts (to close or replace its standard
// descriptors).
inline RunResult runZorvin(const Sandbox& box, const std::vector<std::string>& args,
                           const std::string& stdinText = "",
                           const std::function<void()>& inChild = {}) {
    const std::string in = box.io(".stdin");
    const std::string out = box.io(".stdout");
    const std::string err = box.io(".stderr");
    box.write(in, stdinText);
    std::vector<std::string> argStrings = {ZORVIN_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fin = ::open(in.c_str(), O_RDONLY);
        const int fout = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int ferr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fin < 0 || fout < 0 || ferr < 0 || ::chdir(box.cwd().c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(fin, 0);
        ::dup2(fout, 1);
        ::dup2(ferr, 2);
        for (int fd : {fin, fout, ferr}) {
            ::close(fd);
        }
        if (inChild) {
            inChild();
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    RunResult result;
    if (pid < 0) {
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status)) {
                result.exitCode = WEXITSTATUS(status);
            }
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.out = box.read(out);
    result.err = box.read(err);
    return result;
}

// The program on pipes, driven the way an outside tool drives it: send some keys, read the
// screen it writes, choose the next keys.
class PipeDriver {
  public:
    PipeDriver(const Sandbox& box, const std::vector<std::string>& args) {
        // A program that ends early must fail the test, not kill it through a closed pipe.
        ::signal(SIGPIPE, SIG_IGN);
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            return;
        }
        std::vector<std::string> argStrings = {ZORVIN_BINARY};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const std::string err = box.io(".stderr");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int ferr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (ferr < 0 || ::chdir(box.cwd().c_str()) != 0) {
                ::_exit(127);
            }
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(ferr, 2);
            ::close(in[1]);
            ::close(out[0]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~PipeDriver() {
        closeInput();
        if (fromChild_ >= 0) {
            ::close(fromChild_);
        }
        if (pid_ > 0) {
            wait();
        }
    }
    PipeDriver(const PipeDriver&) = delete;
    PipeDriver& operator=(const PipeDriver&) = delete;

    pid_t pid() const { return pid_; }
    void send(const std::string& text) {
        if (toChild_ >= 0) {
            [[maybe_unused]] const auto n = ::write(toChild_, text.data(), text.size());
        }
    }
    void closeInput() {
        if (toChild_ >= 0) {
            ::close(toChild_);
            toChild_ = -1;
        }
    }
    // Everything the program has written up to and including marker; empty when it does not
    // come within the time limit.
    std::string readUntil(const std::string& marker) {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (received_.find(marker) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return {};
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char buffer[4096];
            const ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
            if (n <= 0) {
                return {};
            }
            received_.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t end = received_.find(marker) + marker.size();
        std::string got = received_.substr(0, end);
        received_.erase(0, end);
        return got;
    }
    // The exit code (-1 when it had to be killed after the time limit).
    int wait() {
        if (pid_ <= 0) {
            return exitCode_;
        }
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        int status = 0;
        for (;;) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        pid_ = -1;
        return exitCode_;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int exitCode_ = -1;
    std::string received_;
};

// The 25 character rows of one screen dump, in UTF-8.
using Dump = std::vector<std::string>;

// Every screen that "snap" wrote to text, in order.
inline std::vector<Dump> readDumps(const std::string& text) {
    std::vector<Dump> dumps;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screen ", 0) == 0) {
            Dump d;
            for (int r = 0; r < 25 && std::getline(in, line); ++r) {
                d.push_back(line);
            }
            dumps.push_back(d);
        }
    }
    return dumps;
}

// Whether some row of the dump holds utf8.
inline bool dumpHas(const Dump& d, const std::string& utf8) {
    for (const auto& row : d) {
        if (row.find(utf8) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// One line of the events file: the virtual time and the event after it.
struct Event {
    long time = -1;
    std::string what;
};

inline std::vector<Event> readEvents(const std::string& text) {
    std::vector<Event> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Event e;
        const auto space = line.find(' ');
        e.time = std::stol(line.substr(0, space));
        e.what = space == std::string::npos ? "" : line.substr(space + 1);
        events.push_back(e);
    }
    return events;
}

// The codes of the "key" events, in order.
inline std::vector<int> keysRead(const std::vector<Event>& events) {
    std::vector<int> codes;
    for (const Event& e : events) {
        if (e.what.rfind("key ", 0) == 0) {
            codes.push_back(std::stoi(e.what.substr(4)));
        }
    }
    return codes;
}

}  // namespace zorvin::test
