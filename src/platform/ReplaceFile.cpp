#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include "platform/SystemCalls.h"

namespace zorvin {

namespace {

constexpr std::array<int, 3> kCleanedSignals = {SIGINT, SIGTERM, SIGHUP};

// The temporary file's name while it has one, for the signal handler: an interrupted run must
// not leave it behind. Changed only while those signals are blocked.
std::array<char, 4200> gTempName{};
volatile std::sig_atomic_t gTempNamed = 0;

extern "C" void removeTemporaryAndEnd(int sig) {
    if (gTempNamed != 0) {
        ::unlink(gTempName.data());
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// While alive, the cleaned signals remove the temporary file before they end the program.
class CleanOnSignals {
  public:
    CleanOnSignals() {
        struct sigaction action {};
        action.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kCleanedSignals.size(); ++i) {
            ::sigaction(kCleanedSignals[i], nullptr, &previous_[i]);
            // A signal the caller ignores stays ignored (nohup).
            if (previous_[i].sa_handler != SIG_IGN) {
                ::sigaction(kCleanedSignals[i], &action, nullptr);
            }
        }
    }
    ~CleanOnSignals() {
        for (std::size_t i = 0; i < kCleanedSignals.size(); ++i) {
            ::sigaction(kCleanedSignals[i], &previous_[i], nullptr);
        }
    }
    CleanOnSignals(const CleanOnSignals&) = delete;
    CleanOnSignals& operator=(const CleanOnSignals&) = delete;

  private:
    std::array<struct sigaction, kCleanedSignals.size()> previous_{};
};

// Holds the cleaned signals back for a step that names or unnames the temporary file, so that
// the handler never sees half of it.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kCleanedSignals) {
            sigaddset(&set, sig);
        }
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

void nameTemporary(const std::string& name) {
    if (name.size() < gTempName.size()) {
        std::memcpy(gTempName.data(), name.c_str(), name.size() + 1);
        gTempNamed = 1;
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

#ifdef O_TMPFILE
// A short name in the folder of the output: an output name of any length the file system takes
// leaves room for it.
std::string temporaryName(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = folder + "/.zorvin-";
    for (int i = 0; i < 8; ++i) {
        name += kLetters[random() % (sizeof kLetters - 1)];
    }
    return name;
}

#endif

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = sys().write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The output as it stood: the permissions and owner that its replacement keeps.
struct Existing {
    bool exists = false;
    struct stat st {};
};

// Whether path may be written, with what it keeps, or the reason it is refused.
Outcome checkExisting(const std::string& path, Existing& existing) {
    struct stat st {};
    if (sys().lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT ? Outcome() : Failure::ofError(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return Failure::ofError(EISDIR);
    }
    if (S_ISLNK(st.st_mode)) {
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        return Failure("not a regular file (only a regular file is replaced)");
    }
    if (sys().faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        // The folder may let the file be replaced; its own protection says it must not be.
        const int error = errno;
        const Failure why = Failure::ofError(error);
        return error == EACCES ? why.adding(" (the file is write-protected)") : why;
    }
    existing.exists = true;
    existing.st = st;
    return {};
}

// The written file's permissions: those of the file it replaces, else what the user's umask
// gives a new file.
void setPermissions(int fd, const Existing& existing) {
    if (existing.exists) {
        // Best effort: only root may give a file away, and a group only to a member.
        if (existing.st.st_uid != ::geteuid() || existing.st.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored =
                ::fchown(fd, existing.st.st_uid, existing.st.st_gid);
        }
        ::fchmod(fd, existing.st.st_mode & 0777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// Fills a new file and has it on the disk.
Outcome fill(int fd, std::string_view data, const Existing& existing) {
    setPermissions(fd, existing);
    if (!writeAll(fd, data) || sys().fsync(fd) != 0) {
        return Failure::ofError(errno);
    }
    return {};
}

#ifdef O_TMPFILE
// Gives the temporary file a name. A file without a name vanishes with the program, whatever
// ends it.
Outcome linkUnnamed(int fd, const std::string& folder, std::string& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporaryName(folder);
        const SignalsHeld held;
        int done = sys().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
        if (done != 0 && errno == ENOENT) {
            // No /proc: the direct way, which needs a privilege most users lack.
            done = sys().linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH);
        }
        if (done == 0) {
            nameTemporary(temp);
            return {};
        }
        if (errno != EEXIST) {
            return Failure::ofError(errno);
        }
    }
    return Failure::ofError(EEXIST);
}
#endif

// The temporary file, filled, under a name of its own in folder.
Outcome writeTemporary(const std::string& folder, std::string_view data, const Existing& existing,
                       std::string& temp) {
#ifdef O_TMPFILE
    const int unnamed = sys().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        Outcome why = fill(unnamed, data, existing);
        if (why) {
            why = linkUnnamed(unnamed, folder, temp);
        }
        sys().close(unnamed);
        return why;
    }
    // Not every file system has unnamed files; a named one is written instead.
#endif
    int fd = -1;
    {
        const SignalsHeld held;
        temp = folder + "/.zorvin-XXXXXX";
        fd = sys().mkstemp(temp.data());
        if (fd < 0) {
            return Failure::ofError(errno);
        }
        nameTemporary(temp);
    }
    Outcome why = fill(fd, data, existing);
    if (sys().close(fd) != 0 && why) {
        why = Failure::ofError(errno);
    }
    return why;
}

}  // namespace

Outcome replaceFile(const std::string& path, std::string_view data) {
    Existing existing;
    if (Outcome why = checkExisting(path, existing); !why) {
        return why;
    }
    const CleanOnSignals cleaning;
    std::string temp;
    Outcome why = writeTemporary(folderOf(path), data, existing, temp);
    const SignalsHeld held;
    if (why && sys().rename(temp.c_str(), path.c_str()) != 0) {
        why = Failure::ofError(errno);
    }
    if (!why && gTempNamed != 0) {
        sys().unlink(temp.c_str());
    }
    gTempNamed = 0;
    return why;
}

}  // namespace zorvin
