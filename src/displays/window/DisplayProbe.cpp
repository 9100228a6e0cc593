/*
 * Opens a connection of its own to the X server a display name points at, sends the X protocol's
 * greeting and waits for the first byte of a reply. The name is split into host and number; an
 * empty host leads to the local sockets, another one to TCP. One deadline, fixed before the first
 * attempt, is shared by the connects and the wait for the reply, so a later step gets only the
 * time that earlier ones left.
 */
#include "displays/window/DisplayProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>

namespace zorvin {

namespace {

struct DisplayName {
    std::string host;  // empty: this machine's socket
    int number = 0;
};

// "[host]:number[.screen]"; "unix" as the host is the local socket too.
std::optional<DisplayName> parse(const std::string& display) {
    // The last colon splits the name, so the host may hold colons itself: "::1:0" gives host "::1"
    // and number 0.
    const auto colon = display.rfind(':');
    if (colon == std::string::npos || display.find('/') != std::string::npos) {
        return std::nullopt;
    }
    DisplayName name;
    name.host = display.substr(0, colon);
    if (name.host == "unix") {
        name.host.clear();
    }
    const char* first = display.data() + colon + 1;
    const char* last = display.data() + display.size();
    const auto [end, ec] = std::from_chars(first, last, name.number);
    // The number ends at the first non-digit, which may only be the dot before a screen: ":0.1"
    // gives 0 and the screen is dropped, while ":", ":1x" and ":-1" are refused.
    if (ec != std::errc() || end == first || (end != last && *end != '.') || name.number < 0) {
        return std::nullopt;
    }
    return name;
}

// Owns a descriptor and closes it on every way out of the probe; -1 stands for no connection. A
// copy would close the same number twice, hence none.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Connects without blocking for longer than until; true when connected.
bool connectBy(int fd, const sockaddr* addr, socklen_t length,
               std::chrono::steady_clock::time_point until) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::connect(fd, addr, length) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    // Clamped to 0 below, because poll takes a negative timeout as waiting for ever; with 0 it
    // looks once and returns.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) {
        return false;
    }
    // A failed connect makes the socket writable too; only SO_ERROR tells the two apart.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// The local server's socket, in the abstract namespace first, then in the file system, as
// Xlib looks for it.
int connectLocal(int number, std::chrono::steady_clock::time_point until) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and has no terminator, and its length is part
        // of the name; a file path counts its terminator instead. For display 0 the path has 17
        // characters, so both forms come to 18 bytes of sun_path.
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(addr.sun_path + offset, path.c_str(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   path.size() + (abstract ? 0 : 1));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return -1;
        }
        if (connectBy(fd, reinterpret_cast<const sockaddr*>(&addr), length, until)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

int connectTcp(const std::string& host, int number, std::chrono::steady_clock::time_point until) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Display n listens on TCP port 6000 + n: "host:1" is port 6001.
    const std::string port = std::to_string(6000 + number);
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        return -1;
    }
    int connected = -1;
    // Tries the host's addresses in turn and stops at the first that connects; the others' sockets
    // are closed here.
    for (const addrinfo* a = found; a != nullptr && connected < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && connectBy(fd, a->ai_addr, a->ai_addrlen, until)) {
            connected = fd;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

}  // namespace

std::string probeXDisplay(const std::string& display, int timeoutMs) {
    const std::optional<DisplayName> name = parse(display);
    if (!name) {
        return {};
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const Socket socket(name->host.empty() ? connectLocal(name->number, until)
                                           : connectTcp(name->host, name->number, until));
    const std::string named = "cannot open display " + display;
    if (socket.fd() < 0) {
        return named + " (no X server there)";
    }
    // The opening of a connection, protocol 11.0, little-endian, without authorisation: every
    // X server answers it at once, with success, failure or a request to authenticate.
    const unsigned char opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // MSG_NOSIGNAL turns a server that has already hung up into an error here instead of a SIGPIPE
    // that would end the program.
    if (::send(socket.fd(), opening, sizeof opening, MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sizeof opening)) {
        return named + " (it takes no requests)";
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd p{socket.fd(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready <= 0) {
        // Rounded up to whole seconds: 5000 ms reads as 5, 1500 ms as 2.
        return named + " (it does not answer; gave up after " +
               std::to_string((timeoutMs + 999) / 1000) + " s)";
    }
    unsigned char reply = 0;
    // The byte's value is not looked at, since a refusal is an answer too.
    if (::recv(socket.fd(), &reply, 1, 0) != 1) {
        return named + " (it closed the connection)";
    }
    return {};
}

}  // namespace zorvin
