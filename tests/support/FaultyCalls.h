#pragma once
// The file operations' system calls with failures planted in their way: a full disk, a refused
// permission, an interrupted call, a write that takes only part of its bytes. Every call that
// no fault strikes goes to the system, so the files are real and can be read back. Works the
// same for root, whose rights pass any chmod.

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/SystemCalls.h"

namespace zorvin::test {

enum class Call {
    Open,
    Close,
    Read,
    Pread,
    Write,
    Fstat,
    Stat,
    Lstat,
    Fcntl,
    Flock,
    Fsync,
    Fdatasync,
    Faccessat,
    Linkat,
    Mkstemp,
    Rename,
    Unlink,
    Opendir,
    Readdir,
    Closedir,
};
inline constexpr std::size_t kCallKinds = static_cast<std::size_t>(Call::Closedir) + 1;

struct Fault {
    Call call;
    // What the call fails with; for a write, 0 makes it a short one that takes `bytes`.
    int error = 0;
    // How many of the calls it strikes (-1: every one), after letting `skip` through.
    int times = 1;
    int skip = 0;
    std::size_t bytes = 0;
    // An open is struck only when its flags hold all of these (O_RDWR, O_TMPFILE, ...); a call
    // with a path only when the path ends with `path`.
    int openFlags = 0;
    std::string path{};
};

class FaultyCalls {
  public:
    explicit FaultyCalls(std::vector<Fault> faults)
        : faults_(std::move(faults)), replaced_(table()) {
        current() = this;
    }
    ~FaultyCalls() { current() = nullptr; }
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;

    // How many calls of a kind were made, struck or not.
    int made(Call call) const { return made_[static_cast<std::size_t>(call)]; }

  private:
    static FaultyCalls*& current() {
        static FaultyCalls* active = nullptr;
        return active;
    }

    static bool endsWith(const char* path, const std::string& end) {
        const std::string text = path != nullptr ? path : "";
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // The fault that strikes this call, or null.
    static const Fault* strike(Call call, int flags = 0, const char* path = nullptr) {
        FaultyCalls* self = current();
        if (self == nullptr) {
            return nullptr;
        }
        ++self->made_[static_cast<std::size_t>(call)];
        for (Fault& f : self->faults_) {
            if (f.call != call || (flags & f.openFlags) != f.openFlags ||
                (!f.path.empty() && !endsWith(path, f.path))) {
                continue;
            }
            if (f.skip > 0) {
                --f.skip;
                continue;
            }
            if (f.times == 0) {
                continue;
            }
            if (f.times > 0) {
                --f.times;
            }
            return &f;
        }
        return nullptr;
    }

    // -1 with errno set when a fault strikes, else what the system's call gives.
    template <typename Pass>
    static auto failOr(const Fault* f, Pass pass) -> decltype(pass()) {
        if (f != nullptr) {
            errno = f->error;
            return static_cast<decltype(pass())>(-1);
        }
        return pass();
    }

    static const SystemCalls& real() { return realSystemCalls(); }

    static const SystemCalls& table() {
        static const SystemCalls calls = {
            [](const char* path, int flags, mode_t mode) {
                return failOr(strike(Call::Open, flags, path),
                              [&] { return real().open(path, flags, mode); });
            },
            [](int fd) {
                // A close that fails has let the descriptor go all the same.
                const int closed = real().close(fd);
                return failOr(strike(Call::Close), [&] { return closed; });
            },
            [](int fd, void* buffer, std::size_t size) {
                return failOr(strike(Call::Read), [&] { return real().read(fd, buffer, size); });
            },
            [](int fd, void* buffer, std::size_t size, off_t offset) {
                return failOr(strike(Call::Pread),
                              [&] { return real().pread(fd, buffer, size, offset); });
            },
            [](int fd, const void* data, std::size_t size) {
                const Fault* f = strike(Call::Write);
                if (f != nullptr && f->error == 0) {
                    return real().write(fd, data, std::min(size, f->bytes));
                }
                return failOr(f, [&] { return real().write(fd, data, size); });
            },
            [](int fd, struct stat* st) {
                return failOr(strike(Call::Fstat), [&] { return real().fstat(fd, st); });
            },
            [](const char* path, struct stat* st) {
                return failOr(strike(Call::Stat, 0, path), [&] { return real().stat(path, st); });
            },
            [](const char* path, struct stat* st) {
                return failOr(strike(Call::Lstat, 0, path), [&] { return real().lstat(path, st); });
            },
            [](int fd, int command, int argument) {
                return failOr(strike(Call::Fcntl),
                              [&] { return real().fcntl(fd, command, argument); });
            },
            [](int fd, int operation) {
                return failOr(strike(Call::Flock), [&] { return real().flock(fd, operation); });
            },
            [](int fd) { return failOr(strike(Call::Fsync), [&] { return real().fsync(fd); }); },
            [](int fd) {
                return failOr(strike(Call::Fdatasync), [&] { return real().fdatasync(fd); });
            },
            [](int dirFd, const char* path, int mode, int flags) {
                return failOr(strike(Call::Faccessat, 0, path),
                              [&] { return real().faccessat(dirFd, path, mode, flags); });
            },
            [](int fromDirFd, const char* from, int toDirFd, const char* to, int flags) {
                return failOr(strike(Call::Linkat),
                              [&] { return real().linkat(fromDirFd, from, toDirFd, to, flags); });
            },
            [](char* pattern) {
                return failOr(strike(Call::Mkstemp), [&] { return real().mkstemp(pattern); });
            },
            [](const char* from, const char* to) {
                return failOr(strike(Call::Rename, 0, to), [&] { return real().rename(from, to); });
            },
            [](const char* path) {
                return failOr(strike(Call::Unlink, 0, path), [&] { return real().unlink(path); });
            },
            [](const char* path) -> DIR* {
                if (const Fault* f = strike(Call::Opendir, 0, path)) {
                    errno = f->error;
                    return nullptr;
                }
                return real().opendir(path);
            },
            [](DIR *
               dir) -> struct dirent* {if (const Fault* f = strike(Call::Readdir)){errno = f->error;
        return nullptr;
    }
    return real().readdir(dir);
}, [](DIR* dir) { return failOr(strike(Call::Closedir), [&] { return real().closedir(dir); }); },
};  // namespace zorvin::test
return calls;
}

std::vector<Fault> faults_;
std::array<int, kCallKinds> made_{};
SystemCallsReplaced replaced_;
}
;

}  // namespace zorvin::test
