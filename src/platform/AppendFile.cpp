#include "platform/AppendFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/SystemCalls.h"

namespace zorvin {

namespace {

Failure notRegular() {
    return Failure("not a regular file (only a regular file takes results)");
}

int openRetrying(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = sys().open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The file opened for appending, or why it cannot be. readable tells whether its last byte can
// be read (a file that pupils may add to but not read is only written).
Result<int> openForAppend(const std::string& path, bool& readable) {
    // O_APPEND makes the system put every write at the file's end as it stands then, so the
    // records of many programs follow one another whole instead of overwriting each other.
    // O_NONBLOCK: a FIFO that nobody reads must not stop the drill in open().
    constexpr int kFlags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    readable = true;
    int fd = openRetrying(path, O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = openRetrying(path, O_WRONLY | kFlags);
    }
    if (fd < 0) {
        // ENXIO: a FIFO or a device without a reader.
        return errno == ENXIO ? notRegular() : Failure::ofError(errno);
    }
    const auto fail = [fd](Failure why) {
        sys().close(fd);
        return why;
    };
    struct stat st {};
    if (sys().fstat(fd, &st) != 0) {
        return fail(Failure::ofError(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(notRegular());
    }
    const int flags = sys().fcntl(fd, F_GETFL, 0);
    if (flags == -1 || sys().fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        return fail(Failure::ofError(errno));
    }
    return fd;
}

// Whether the file's last byte is something other than a line end: the rest of a record that a
// full disk cut short.
bool endsInsideALine(int fd, bool readable) {
    struct stat st {};
    if (!readable || sys().fstat(fd, &st) != 0 || st.st_size == 0) {
        return false;
    }
    char last = '\n';
    return sys().pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

// Holds the other Zorvin programs of this machine back while one looks at the file's end and
// writes: the end of a record that another is writing at that moment is not a cut one. Waits a
// little at most, so that a program holding the lock for ever cannot stop the drill; without
// the lock the record is written all the same.
void lockForAWhile(int fd) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (sys().flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

Outcome checkAppendable(const std::string& path) {
    bool readable = false;
    const Result<int> fd = openForAppend(path, readable);
    if (!fd) {
        return fd.failure();
    }
    sys().close(fd.value());
    return {};
}

Outcome appendDurably(const std::string& path, std::string_view bytes) {
    // Opening afresh for every record follows a file that was moved or replaced in between.
    bool readable = false;
    const Result<int> opened = openForAppend(path, readable);
    if (!opened) {
        return opened.failure();
    }
    const int fd = opened.value();
    lockForAWhile(fd);
    std::string line;
    if (endsInsideALine(fd, readable)) {
        // Without the lock (a program on another machine, or one that kept it too long) another
        // record may have ended the line meanwhile; the reader skips the blank line between.
        line.reserve(bytes.size() + 1);
        line += '\n';
        line += bytes;
        bytes = line;
    }
    ssize_t written = -1;
    do {
        written = sys().write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    const int writeError = errno;
    // The record is at the end now; the others need not wait for it to reach the disk.
    sys().flock(fd, LOCK_UN);
    Outcome status;
    if (written < 0) {
        status = Failure::ofError(writeError);
    } else if (static_cast<std::size_t>(written) != bytes.size()) {
        // Writing the rest would put it after whatever another program appended meanwhile;
        // the reader skips the cut record instead.
        status = Failure("only " + std::to_string(written) + " of " + std::to_string(bytes.size()) +
                             " bytes written (is the disk full?)",
                         ENOSPC);
    } else if (sys().fdatasync(fd) != 0 && errno != EINVAL) {
        // EINVAL: a file that cannot be synchronised.
        status = Failure::ofError(errno);
    }
    // A network file system may report a failed write only when the file is closed.
    if (sys().close(fd) != 0 && status.ok() && errno != EINTR) {
        status = Failure::ofError(errno);
    }
    return status;
}

}  // namespace zorvin
