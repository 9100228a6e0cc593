/*
 * Writes the data to a temporary file in the target's folder, syncs it and renames it over the
 * target. Lying in the same folder keeps both on one file system, which rename needs. A failure
 * after the temporary file was made removes it and gives the reason as text.
 */
#include "app/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvin {

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take fewer bytes than it was given, or be interrupted by a signal; the loop
        // goes on with the rest.
        const ssize_t n = ::write(fd, data.data(), data.size());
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

}  // namespace

std::string replaceFile(const std::string& path, std::string_view data) {
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return "not a regular file; name a file to write";
        }
        if (::access(path.c_str(), W_OK) != 0) {
            return "write-protected";
        }
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once; with 022 a new file
        // gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // A short name beside the file, so that a long file name still leaves room for it.
    const std::size_t slash = path.rfind('/');
    std::string temp =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".zv-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    // mkstemp creates the file for its owner alone, so the mode must be set.
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    // Kept because close may change errno.
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(temp.c_str());
        return std::strerror(why);
    }
    return {};
}

}  // namespace zorvin
