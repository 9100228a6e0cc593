#pragma once
// A virtual X server for the tests that need a real X11 window, on a display number nothing
// else uses; ok() is false where Xvfb is not installed or did not come up.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "displays/window/DisplayProbe.h"

namespace zorvin::test {

// A display number nothing listens on, in either namespace.
inline std::string unservedDisplay() {
    for (int n = 5000 + static_cast<int>(::getpid() % 1000);; ++n) {
        const std::string name = ":" + std::to_string(n);
        if (probeXDisplay(name, 1000).find("no X server") != std::string::npos) {
            return name;
        }
    }
}

class Xvfb {
  public:
    Xvfb() : display_(unservedDisplay()) {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that crashed
            ::execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1920x1200x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(ok_ = probeXDisplay(display_, 1000).empty()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Xvfb() { end(SIGTERM); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return ok_; }
    const std::string& display() const { return display_; }
    // Ends the server at once, as a crash would.
    void kill() { end(SIGKILL); }

  private:
    void end(int sig) {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, sig);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        // What a server that was killed leaves behind.
        const std::string number = display_.substr(1);
        std::remove(("/tmp/.X11-unix/X" + number).c_str());
        std::remove(("/tmp/.X" + number + "-lock").c_str());
    }

    std::string display_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace zorvin::test
