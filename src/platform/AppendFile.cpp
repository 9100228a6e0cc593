#include "platform/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvin {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

}  // namespace

std::string appendDurably(const std::string& path, std::string_view bytes) {
    // O_APPEND makes the system put every write at the file's end as it stands then, so the
    // records of many programs follow one another whole instead of overwriting each other.
    // Opening afresh for every record follows a file that was moved or replaced in between.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return reason(errno);
    }
    std::string failure;
    ssize_t written = -1;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        failure = reason(errno);
    } else if (static_cast<std::size_t>(written) != bytes.size()) {
        // Writing the rest would put it after whatever another program appended meanwhile;
        // the reader skips the cut record instead.
        failure = "only " + std::to_string(written) + " of " + std::to_string(bytes.size()) +
                  " bytes written (is the disk full?)";
    } else if (::fdatasync(fd) != 0 && errno != EINVAL) {
        // EINVAL: a file that cannot be synchronised, such as a pipe or a terminal.
        failure = reason(errno);
    }
    // A network file system may report a failed write only when the file is closed.
    if (::close(fd) != 0 && failure.empty() && errno != EINTR) {
        failure = reason(errno);
    }
    return failure;
}

}  // namespace zorvin
