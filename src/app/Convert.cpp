#include "app/Convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "passage/PointedText.h"
#include "passage/SourceText.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A passage when either name is one, so that a source named "STORY.TXT.utf8" can be written
// as "STORY.TXT".
TextKind kindOf(const std::string& input, const std::string& output) {
    const TextKind a = textKindOf(input);
    const TextKind b = output == "-" ? TextKind::Dictionary : textKindOf(output);
    if (a == TextKind::Passage || b == TextKind::Passage) {
        return TextKind::Passage;
    }
    return a == TextKind::Opening || b == TextKind::Opening ? TextKind::Opening
                                                            : TextKind::Dictionary;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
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

// Writes data to path through a new file beside it that then takes its name, so that a failed
// write never leaves half a file, and no existing file is written into through a link.
std::string writeFile(const std::string& path, std::string_view data) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    // mkstemp makes the file for its owner alone; a written passage is read like any other.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = written ? errno : error;
        ::unlink(temp.c_str());
        return std::strerror(why);
    }
    return {};
}

std::string codePointName(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string form(TextEncoding encoding) {
    return std::string(encodingTitle(encoding)) +
           (isReadingOrder(encoding) ? " (reading order)" : " (visual order)");
}

}  // namespace

int runConvert(const std::string& input, const std::string& output,
               std::optional<TextEncoding> stated, std::ostream& out, std::ostream& err,
               bool dropPoints) {
    TextFile file;
    try {
        file.openOrFail(input);
    } catch (const FatalError& e) {
        err << "zorvin: " << e.what() << '\n';
        return exitcode::kFatal;
    }
    if (output != "-" && sameFile(input, output)) {
        err << "zorvin: " << output << ": is the file being read; name another file to write\n";
        return exitcode::kFatal;
    }
    const TextKind kind = kindOf(input, output);
    const VisualText visual = toVisualText(file.contents(), kind, stated);
    const TextEncoding from = visual.encoding.encoding;
    std::size_t unusable = 0;
    for (const SourceNote& note : visual.notes) {
        err << input << ':' << note.line << ':' << note.column << ": "
            << (note.unusable ? "error" : "warning") << ": " << note.message << '\n';
        unusable += note.unusable ? 1 : 0;
    }
    if (unusable > 0) {
        err << input << ": not written: " << unusable << " character" << (unusable == 1 ? "" : "s")
            << " that the screen cannot show\n";
        return exitcode::kFatal;
    }
    std::string data;
    TextEncoding to = TextEncoding::Cp862;
    if (isReadingOrder(from)) {
        std::size_t dropped = 0;
        data = withoutPoints(visual.text, dropped);
        if (dropped > 0 && !dropPoints) {
            const PointsFound found = findPoints(file.contents(), from);
            err << input << ':' << found.line << ':' << found.column
                << ": error: the text is pointed (Hebrew points such as "
                << codePointName(found.first)
                << "), and code page 862 has no points; the program reads the pointed file as it "
                   "is, or --drop-points writes it without them\n";
            err << input << ": not written: " << dropped << " point" << (dropped == 1 ? "" : "s")
                << " that code page 862 cannot hold\n";
            return exitcode::kFatal;
        }
        if (dropped > 0) {
            err << input << ": " << dropped << " point" << (dropped == 1 ? "" : "s")
                << " dropped: code page 862 has none\n";
        }
    } else {
        to = TextEncoding::Utf8;
        data =
            toReadingText(visual.unchanged ? file.contents() : std::string_view(visual.text), kind);
        // Without a character beyond ASCII the bytes would be read back as code page 862; the
        // mark says UTF-8.
        if (std::none_of(data.begin(), data.end(), [](char c) { return c & 0x80; })) {
            data.insert(0, kByteOrderMark);
        }
    }
    if (output == "-") {
        out << data << std::flush;
        return out ? exitcode::kOk : exitcode::kFatal;
    }
    if (const std::string why = writeFile(output, data); !why.empty()) {
        err << "zorvin: " << output << ": cannot write: " << why << '\n';
        return exitcode::kFatal;
    }
    err << input << ": " << form(from) << " written to " << output << " in " << form(to) << '\n';
    return exitcode::kOk;
}

}  // namespace zorvin
