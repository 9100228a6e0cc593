// The window when its display is missing, cannot be reached, never answers or goes away: a
// clear line of the program's own, soon, and the run's exit in its event log.

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/RunZorvin.h"
#include "displays/window/DisplayProbe.h"
#include "platform/Errors.h"
#include "window/Xvfb.h"

namespace zorvin::test {
namespace {

const fs::path kPassages = fs::path(ZORVIN_CONTENT_DIR) / "passages";

// A display number whose socket this process holds, in the abstract namespace where Xlib
// looks first, so that no file is left behind; it may answer the opening of a connection, take
// it and say nothing, or close it at once.
class FakeServer {
  public:
    enum class Manner { Answers, Silent, Closes };

    explicit FakeServer(Manner manner) : manner_(manner) {
        for (number_ = 4000 + static_cast<int>(::getpid() % 1000);; ++number_) {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number_);
            std::memcpy(addr.sun_path + 1, path.c_str(), path.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
                break;
            }
            ::close(fd_);
        }
        ::listen(fd_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
        for (int c : clients_) {
            ::close(c);
        }
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::string display() const { return ":" + std::to_string(number_); }

  private:
    void serve() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) {
                return;
            }
            char opening[12];
            [[maybe_unused]] const ssize_t got = ::recv(c, opening, sizeof opening, MSG_WAITALL);
            if (manner_ == Manner::Answers) {
                const char failed = 0;  // "connection refused", as a server that wants a cookie
                [[maybe_unused]] const ssize_t n = ::send(c, &failed, 1, MSG_NOSIGNAL);
            }
            if (manner_ == Manner::Closes) {
                ::close(c);
            } else {
                clients_.push_back(c);
            }
        }
    }

    Manner manner_;
    int number_ = 0;
    int fd_ = -1;
    std::thread thread_;
    std::vector<int> clients_;
};

TEST(DisplayProbe, AServerThatAnswersInAnyWayIsThereAndEveryOtherIsNamedWithWhy) {
    const auto t0 = std::chrono::steady_clock::now();
    {
        const FakeServer server(FakeServer::Manner::Answers);
        EXPECT_EQ(probeXDisplay(server.display(), 5000), "");
        EXPECT_EQ(probeXDisplay("unix" + server.display() + ".0", 5000), "");
    }
    {
        const FakeServer server(FakeServer::Manner::Closes);
        EXPECT_EQ(probeXDisplay(server.display(), 5000),
                  "cannot open display " + server.display() + " (it closed the connection)");
    }
    const std::string nobody = unservedDisplay();
    EXPECT_EQ(probeXDisplay(nobody, 5000),
              "cannot open display " + nobody + " (no X server there)");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3)) << "none waited";
    {
        const FakeServer server(FakeServer::Manner::Silent);
        const auto t1 = std::chrono::steady_clock::now();
        EXPECT_EQ(
            probeXDisplay(server.display(), 300),
            "cannot open display " + server.display() + " (it does not answer; gave up after 1 s)");
        const auto waited = std::chrono::steady_clock::now() - t1;
        EXPECT_GE(waited, std::chrono::milliseconds(250));
        EXPECT_LT(waited, std::chrono::seconds(3));
    }
    // Forms it does not know are left to SDL.
    for (const char* unknown : {"/tmp/launch-x/org.xquartz:0", ":x", "", "host"}) {
        EXPECT_EQ(probeXDisplay(unknown, 300), "") << unknown;
    }
}

// The built program asked for its window on display (empty: none), with SDL left to choose
// its driver.
RunResult runWindowWith(const Sandbox& box, const std::string& display) {
    return runZorvin(
        box, {"--display=window", "--mute", "--events=" + box.io("events"), kPassages.string()}, "",
        [display] {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("XDG_RUNTIME_DIR");  // the Wayland library would complain
            if (display.empty()) {
                ::unsetenv("DISPLAY");
            } else {
                ::setenv("DISPLAY", display.c_str(), 1);
            }
        });
}

TEST(WindowDisplay, NoDisplayOrOneNobodyServesGetsOneLineOfOursNamingIt) {
    const std::string nobody = unservedDisplay();
    const struct {
        std::string display;
        std::string line;
    } cases[] = {
        {"",
         "zorvin: cannot open the window: there is no display (DISPLAY or WAYLAND_DISPLAY is not "
         "set); use --display=terminal\n"},
        {nobody, "zorvin: cannot open the window: cannot open display " + nobody +
                     " (no X server there); use --display=terminal\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        Sandbox box;
        const RunResult r = runWindowWith(box, c.display);
        EXPECT_EQ(r.exitCode, exitcode::kFatal);
        EXPECT_EQ(r.err, c.line);
        EXPECT_NE(box.read(box.io("events")).find(" exit 1\n"), std::string::npos);
    }
}

// Needs Xvfb; skipped where it is not installed.
TEST(WindowDisplay, AnXServerThatGoesAwayEndsTheRunWithItsExitLogged) {
    Xvfb server;
    if (!server.ok()) {
        GTEST_SKIP() << "no Xvfb";
    }
    Sandbox box;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::thread killer([&] {
        // Once the window runs (its splash tune has started), the server is killed.
        while (box.read(box.io("events")).find(" tone ") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        server.kill();
    });
    const RunResult r = runWindowWith(box, server.display());
    killer.join();
    const std::string events = box.read(box.io("events"));
    ASSERT_NE(events.find(" tone "), std::string::npos) << "the window ran: " << r.err;
    EXPECT_EQ(r.exitCode, exitcode::kFatal);
    EXPECT_EQ(r.err, "zorvin: the window's display " + server.display() + " has gone away\n");
    const std::size_t lastLine = events.rfind('\n', events.size() - 2) + 1;
    EXPECT_NE(events.find(" exit 1\n", lastLine), std::string::npos) << "last: " << events;
}

}  // namespace
}  // namespace zorvin::test
