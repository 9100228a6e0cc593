/*
 * Does the file work under the report. resultsFilesOf turns the given paths into a list; each file
 * on it is opened as a ResultsFile, whose size lets ReadingPool cut it into batches and whose
 * readAt fetches their bytes. FileSpill is separate: a temporary file, handed out by
 * temporaryFileSpill, that takes rows in sequence and gives them back from any offset. Trouble
 * with the input is told as a line of text, while failing to make or write the temporary file
 * throws.
 */
#include "results/ReportFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/SafeText.h"
#include "platform/SystemCalls.h"

namespace zorvin {

namespace {

// Compares the last six bytes with ASCII capitals lowered, so "A.JSONL" passes and "a.jsonl.bak"
// does not. The length check keeps the index from going below zero.
bool endsInJsonl(const std::string& name) {
    constexpr std::string_view kEnd = ".jsonl";
    if (name.size() < kEnd.size()) {
        return false;
    }
    for (std::size_t k = 0; k < kEnd.size(); ++k) {
        const char c = name[name.size() - kEnd.size() + k];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kEnd[k]) {
            return false;
        }
    }
    return true;
}

void tell(std::ostream& err, const std::string& path, const std::string& what) {
    err << "zorvin: " << printableText(path) << ": " << what << "\n";
}

// The results files under folder, in byte order of their paths. Links to files count; links to
// folders are not followed, so that a loop of links cannot make the walk endless.
bool walk(const std::string& folder, std::vector<std::string>& files, std::ostream& err) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
    bool ok = true;
    if (ec) {
        tell(err, folder, "cannot read: " + ec.message());
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            tell(err, folder, "cannot read all of it: " + ec.message());
            ok = false;
            break;
        }
        const std::string name = it->path().filename().string();
        // Takes the error of an entry that cannot be examined, such as a link whose target is
        // gone: the entry is skipped instead of an exception ending the walk.
        std::error_code kind;
        if (endsInJsonl(name) && it->is_regular_file(kind)) {
            found.push_back(it->path().string());
        }
    }
    // Only this folder's finds are sorted, then appended, so the order in which the paths were
    // given is kept.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return ok;
}

class FileSpill : public RowSpill {
  public:
    FileSpill() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = (dir != nullptr && *dir != '\0' ? std::string(dir) : "/tmp");
        pattern += "/zorvin-report-XXXXXX";
        // mkstemp writes the chosen name over the XXXXXX, so it needs a writable string. The name
        // is unlinked right after; the open descriptor keeps the data until it is closed, so no
        // file stays behind however the program ends.
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) {
            throw std::runtime_error("cannot make a temporary file for the report's rows in " +
                                     printableText(pattern.substr(0, pattern.rfind('/'))) + ": " +
                                     std::strerror(errno));
        }
        ::unlink(pattern.c_str());
    }
    ~FileSpill() override { ::close(fd_); }
    FileSpill(const FileSpill&) = delete;
    FileSpill& operator=(const FileSpill&) = delete;

    // A write may take only part of the bytes, so the loop goes on with the rest. One that takes
    // none would repeat forever and is reported as a full disk.
    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                throw std::runtime_error(
                    std::string("cannot keep the report's rows in a temporary file: ") +
                    std::strerror(n < 0 ? errno : ENOSPC));
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // pread leaves the position that write appends at alone. The result may be less than n, and 0
    // stands for the end of the file as well as a failed read.
    std::size_t read(std::uint64_t offset, char* into, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::pread(fd_, into, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return got < 0 ? 0 : static_cast<std::size_t>(got);
        }
    }

  private:
    int fd_ = -1;
};

}  // namespace

bool resultsFilesOf(const std::vector<std::string>& paths, std::vector<std::string>& files,
                    std::ostream& err) {
    bool ok = true;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // walk stands before ok, so that a failure in an earlier folder does not short-circuit
            // this one away.
            ok = walk(path, files, err) && ok;
        } else {
            // Opening tells what is wrong with it.
            files.push_back(path);
        }
    }
    return ok;
}

ResultsFile::ResultsFile(const std::string& path, std::ostream& err) : path_(path) {
    // Not blocking on a pipe nobody writes to, and not reading a device without end.
    const int fd = sys().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        tell(err, path, std::string("cannot open for reading: ") + std::strerror(errno));
        return;
    }
    struct stat st {};
    if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        sys().close(fd);
        tell(err, path,
             std::string("cannot read: ") +
                 (folder ? std::strerror(EISDIR) : "not a regular file (a device or a pipe)"));
        return;
    }
    // Set only once the file has passed the check; the paths that return early have no descriptor
    // left for the destructor to close.
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
}

ResultsFile::~ResultsFile() {
    if (fd_ >= 0) {
        sys().close(fd_);
    }
}

// The offset is passed with each call and no file position is shared, so several workers can read
// one ResultsFile at once. Returns the bytes got, 0 at the end, or a negative number with failure
// set to a complete message line; otherwise failure is left as it was.
long ResultsFile::readAt(std::uint64_t offset, char* into, std::size_t n,
                         std::string& failure) const {
    for (;;) {
        const ssize_t got = sys().pread(fd_, into, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            std::ostringstream told;
            tell(told, path_, std::string("cannot read: ") + std::strerror(errno));
            failure = told.str();
        }
        return static_cast<long>(got);
    }
}

std::unique_ptr<RowSpill> temporaryFileSpill() {
    return std::make_unique<FileSpill>();
}

}  // namespace zorvin
