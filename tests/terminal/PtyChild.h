#pragma once
// Runs a piece of the test program in a child process whose terminal is a pseudo-terminal the
// test holds the master side of, so the terminal backend can be driven and watched without a
// terminal emulator: keys are written to the master, everything drawn is read back from it, and
// the child reports measurements over a pipe.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>

namespace zorvin::test {

class PtyChild {
  public:
    // body runs in the child with the pty as its controlling terminal and standard streams;
    // report() writes to the parent. The child ends with body's result.
    PtyChild(int cols, int rows, const std::function<int(PtyChild&)>& body) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::abort();
        }
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            ::close(fds[0]);
            report_ = fds[1];
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            int rc = 99;
            try {
                rc = body(*this);
            } catch (...) {
                rc = 98;
            }
            std::fflush(nullptr);
            ::_exit(rc);
        }
        ::close(fds[1]);
        results_ = fds[0];
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            int st = 0;
            ::waitpid(pid_, &st, 0);
        }
        ::close(master_);
        ::close(results_);
    }
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // In the child.
    void report(const std::string& line) {
        const std::string l = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(report_, l.data(), l.size());
    }

    // In the child: the descriptor reports go to, and another one to use instead.
    int reportFd() const { return report_; }
    void useReportFd(int fd) { report_ = fd; }

    // In the parent.
    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    const std::string& output() const { return output_; }
    void send(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }
    // Reads what the child drew for ms milliseconds.
    void drain(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                readSome();
            }
        }
    }
    // Reads until the output from position `from` on holds every one of needles, or until
    // timeoutMs have passed; true when all were seen. A loaded machine may take a while.
    bool waitForOutput(std::size_t from, std::initializer_list<std::string_view> needles,
                       int timeoutMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        auto allSeen = [&] {
            for (std::string_view n : needles) {
                if (output_.find(n, from) == std::string::npos) {
                    return false;
                }
            }
            return true;
        };
        while (!allSeen()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                readSome();
            }
        }
        return true;
    }
    // Next line the child reported, reading the terminal meanwhile; "" on time-out.
    std::string nextReport(int timeoutMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            const auto nl = pending_.find('\n');
            if (nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            pollfd p[2] = {{results_, POLLIN, 0}, {master_, POLLIN, 0}};
            if (::poll(p, 2, 5) > 0) {
                if ((p[0].revents & POLLIN) != 0) {
                    char buf[256];
                    const ssize_t n = ::read(results_, buf, sizeof buf);
                    if (n > 0) {
                        pending_.append(buf, static_cast<std::size_t>(n));
                    }
                }
                if ((p[1].revents & (POLLIN | POLLHUP)) != 0) {
                    readSome();
                }
            }
        }
        return {};
    }
    // Waits for the child to end (or stop, with stopped = true); returns the wait status or -1.
    int wait(int timeoutMs = 5000, bool stopped = false) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            int st = 0;
            const pid_t r = ::waitpid(pid_, &st, WNOHANG | (stopped ? WUNTRACED : 0));
            readSome();
            if (r == pid_) {
                if (!WIFSTOPPED(st)) {
                    reaped_ = true;
                }
                return st;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    termios mode() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }
    void resize(int cols, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &ws);
    }

  private:
    void readSome() {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                return;
            }
            output_.append(buf, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int results_ = -1;
    int report_ = -1;
    bool reaped_ = false;
    std::string output_;
    std::string pending_;
};

}  // namespace zorvin::test
