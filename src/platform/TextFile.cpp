/*
 * Loads a text into memory in one go and then serves it line by line from there, so an I/O error
 * can only show up while opening, not in readLine. Both the loader and the byte readers go through
 * openText, which accepts regular files alone, and readSome, and they report failure as a result
 * instead of throwing; openOrFail turns that into a FatalError. Only the TextFile side cuts the
 * text at code 26: readFileStart and readWholeFile give the bytes as they stand.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Errors.h"
#include "platform/SystemCalls.h"
#include "text/Points.h"

namespace zorvin {

namespace {

constexpr char kEndOfText = 26;

Failure tooLarge(off_t size) {
    return Failure("too large: " + std::to_string(size) +
                       " bytes, far more than any passage (at most " +
                       std::to_string(kMaxTextFileBytes) + ")",
                   EFBIG);
}

// Opens path for reading a text: a plain file only (a device or a pipe could feed us without
// end), opened without waiting (a FIFO without a writer cannot hang us).
Result<int> openText(const std::string& path, struct stat& st) {
    // O_NONBLOCK matters for the open itself, since the file's type is known only after fstat has
    // looked at the descriptor.
    const int fd = sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        return Failure::ofError(errno);
    }
    if (sys().fstat(fd, &st) != 0) {
        // The reason is taken before close, which may set errno itself.
        const Failure why = Failure::ofError(errno);
        sys().close(fd);
        return why;
    }
    if (!S_ISREG(st.st_mode)) {
        sys().close(fd);
        return S_ISDIR(st.st_mode) ? Failure("is a directory", EISDIR)
                                   : Failure("not a regular file");
    }
    // Only the open had to be non-blocking; the flag is taken off again, the others kept.
    sys().fcntl(fd, F_SETFL, sys().fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
    // From here the caller owns fd and must close it; the failure paths above have closed it
    // already.
    return fd;
}

// One read, EINTR retried.
ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = sys().read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

// Reads the whole file with plain system calls, so that a failing read is told apart from the
// end of the file (a stream would take an I/O error for the end and give a short text).
Result<std::string> readAll(const std::string& path) {
    struct stat st {};
    const Result<int> opened = openText(path, st);
    if (!opened) {
        return opened.failure();
    }
    const int fd = opened.value();
    // Checked before reserve, so a huge file costs no memory. The limit is on the whole file,
    // bytes after a code 26 included.
    if (st.st_size > static_cast<off_t>(kMaxTextFileBytes)) {
        sys().close(fd);
        return tooLarge(st.st_size);
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 || out.size() + static_cast<std::size_t>(n) > kMaxTextFileBytes) {
            // A file that grows while it is read is held to the same limit.
            const Failure why =
                n < 0 ? Failure::ofError(errno) : tooLarge(static_cast<off_t>(out.size() + n));
            sys().close(fd);
            return why;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    sys().close(fd);
    const auto end = out.find(kEndOfText);
    if (end != std::string::npos) {
        out.resize(end);
    }
    return out;
}

}  // namespace

// The old text is dropped first, so after a failure the object is closed and empty, not still on
// the previous file.
Outcome TextFile::open(const std::string& path) {
    close();
    Result<std::string> text = readAll(path);
    if (!text) {
        return text.failure();
    }
    text_ = std::move(text).value();
    path_ = path;
    open_ = true;
    return {};
}

void TextFile::openOrFail(const std::string& path) {
    if (const Outcome opened = open(path); !opened) {
        throw FatalError(opened.failure().about(path + ": cannot read"));
    }
}

// text must not be a view of this object's own contents(), because close() frees them before text
// is read.
void TextFile::openFromMemory(std::string_view text, const std::string& name, bool pointed) {
    close();
    std::size_t end = text.find(kEndOfText);
    // A code 26 that starts a point pair is part of the text, so the search goes on behind both
    // bytes of the pair.
    while (pointed && end != std::string_view::npos && pointPairAt(text, end)) {
        end = text.find(kEndOfText, end + 2);
    }
    // When no code 26 was found, end is npos and min makes it the full length.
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

// A line end at the very end opens no further line: after "a" and LF, one readLine gives "a" and
// eof() is true.
bool TextFile::eof() const {
    return pos_ >= text_.size();
}

// Consumes the line to its end whatever maxLength is, so the next call starts on a fresh line.
// With maxLength 2, "abc" gives "ab"; c is passed over, and so are the points that follow it.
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
        // CR LF is taken as one line end; otherwise the LF would count as an empty line of its
        // own.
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
    // Counts each call, one at the end of the text too, so callers who need the number should test
    // eof() first.
    ++lineNumber_;
    return line;
}

Result<std::string> readFileStart(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    const Result<int> opened = openText(path, st);
    if (!opened) {
        return opened.failure();
    }
    const int fd = opened.value();
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        // Asks for no more than is still wanted: for 100000 bytes, a full first read of 65536
        // leaves 34464 for the next. A short read just means another round.
        const ssize_t n = readSome(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
        if (n < 0) {
            const Failure why = Failure::ofError(errno);
            sys().close(fd);
            return why;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    sys().close(fd);
    return bytes;
}

Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
    // The one extra byte tells a file of exactly maxBytes from a longer one: with a limit of 10,
    // up to 11 bytes are read, and 11 means too large.
    Result<std::string> bytes = readFileStart(path, maxBytes + 1);
    if (bytes && bytes.value().size() > maxBytes) {
        return Failure("too large", EFBIG);
    }
    return bytes;
}

// stat follows links, so a link to a regular file counts as one.
bool isReadableFile(const std::string& path) {
    struct stat st {};
    return sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return sys().stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zorvin
