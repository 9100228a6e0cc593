#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "text/Points.h"

namespace zorvin {

namespace {

constexpr char kEndOfText = 26;

std::string tooLarge(off_t size) {
    return "too large: " + std::to_string(size) + " bytes, far more than any passage (at most " +
           std::to_string(kMaxTextFileBytes) + ")";
}

// Opens path for reading a text: a plain file only (a device or a pipe could feed us without
// end), opened without waiting (a FIFO without a writer cannot hang us). -1 with reason set
// when it cannot be used.
int openText(const std::string& path, struct stat& st, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// One read, EINTR retried.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

// Reads the whole file with plain system calls, so that a failing read is told apart from the
// end of the file (a stream would take an I/O error for the end and give a short text).
bool readAll(const std::string& path, std::string& out, std::string& reason) {
    out.clear();
    struct stat st {};
    const int fd = openText(path, st, reason);
    if (fd < 0) {
        return false;
    }
    if (st.st_size > static_cast<off_t>(kMaxTextFileBytes)) {
        reason = tooLarge(st.st_size);
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > kMaxTextFileBytes) {
            // A file that grows while it is read is held to the same limit.
            reason = n < 0 ? std::strerror(errno) : tooLarge(static_cast<off_t>(out.size() + n));
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const auto end = out.find(kEndOfText);
    if (end != std::string::npos) {
        out.resize(end);
    }
    return true;
}

}  // namespace

bool TextFile::open(const std::string& path) {
    close();
    std::string reason;
    if (!readAll(path, text_, reason)) {
        text_.clear();
        return false;
    }
    path_ = path;
    open_ = true;
    return true;
}

void TextFile::openOrFail(const std::string& path) {
    close();
    std::string reason;
    if (!readAll(path, text_, reason)) {
        text_.clear();
        throw FatalError(path + ": cannot read: " + reason);
    }
    path_ = path;
    open_ = true;
}

void TextFile::openFromMemory(std::string_view text, const std::string& name, bool pointed) {
    close();
    std::size_t end = text.find(kEndOfText);
    while (pointed && end != std::string_view::npos && pointPairAt(text, end)) {
        end = text.find(kEndOfText, end + 2);
    }
    text_.assign(text.substr(0, std::min(text.size(), end)));
    path_ = name;
    open_ = true;
}

void TextFile::close() {
    open_ = false;
    text_.clear();
    text_.shrink_to_fit();
    pos_ = 0;
    lineNumber_ = 1;
}

bool TextFile::eof() const {
    return pos_ >= text_.size();
}

std::string TextFile::readLine(std::size_t maxLength) {
    std::string line;
    std::size_t chars = 0;
    bool keptLast = false;
    while (pos_ < text_.size()) {
        // A letter's points go with it and do not count; points on no kept letter are left out.
        if (pointPairAt(text_, pos_)) {
            if (keptLast) {
                line.append(text_, pos_, 2);
            }
            pos_ += 2;
            continue;
        }
        const char c = text_[pos_++];
        if (c == '\r') {
            if (pos_ < text_.size() && text_[pos_] == '\n') {
                ++pos_;
            }
            break;
        }
        if (c == '\n') {
            break;
        }
        keptLast = chars < maxLength;
        if (keptLast) {
            line.push_back(c);
            ++chars;
        }
    }
    ++lineNumber_;
    return line;
}

bool readFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string& reason) {
    bytes.clear();
    struct stat st {};
    const int fd = openText(path, st, reason);
    if (fd < 0) {
        return false;
    }
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        const ssize_t n = readSome(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string& reason) {
    if (!readFileStart(path, maxBytes + 1, bytes, reason)) {
        return false;
    }
    if (bytes.size() > maxBytes) {
        bytes.clear();
        reason = "too large";
        return false;
    }
    return true;
}

bool isReadableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zorvin
