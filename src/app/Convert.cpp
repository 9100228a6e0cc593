/*
 * Turns one text file into its counterpart form and returns an exit code. The input is opened and
 * brought to visual order by toVisualText; the encoding found there picks the direction, reading
 * order going to code page 862 and visual order to UTF-8. The whole result is built in memory, and
 * each refusal comes before the output is touched, so a refused run leaves an existing output file
 * as it was. Remarks go to err, which keeps out for the converted text alone.
 */
#include "app/Convert.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "passage/PointedText.h"
#include "passage/SourceText.h"
#include "platform/Errors.h"
#include "platform/ProcessSetup.h"
#include "platform/ReplaceFile.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"
#include "platform/WriteCheck.h"

namespace zorvin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A passage when either name is one, so that a source named "STORY.TXT.utf8" can be written
// as "STORY.TXT".
TextKind kindOf(const std::string& input, const std::string& output) {
    // Passage outranks Opening, and Opening outranks Dictionary. Standard output has no name to
    // judge by, so "-" counts as Dictionary, the lowest rank, and the input's name decides alone.
    const TextKind a = textKindOf(input);
    const TextKind b = output == "-" ? TextKind::Dictionary : textKindOf(output);
    if (a == TextKind::Passage || b == TextKind::Passage) {
        return TextKind::Passage;
    }
    return a == TextKind::Opening || b == TextKind::Opening ? TextKind::Opening
                                                            : TextKind::Dictionary;
}

// Compares device and inode, not spelling, so "a.txt", "./a.txt" and a link to it count as one
// file. An output that does not exist yet fails its stat and counts as different.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Pads to at least four hex digits: 0x5B0 gives "U+05B0". The buffer has room for "U+", eight
// digits and the closing null, the most a 32-bit value needs.
std::string codePointName(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string form(TextEncoding encoding) {
    return std::string(encodingTitle(encoding)) +
           (isReadingOrder(encoding) ? " (reading order)" : " (visual order)");
}

// Writes data to standard output, or tells why it was lost.
Outcome writeOut(std::ostream& out, const std::string& data) {
    // Asked before anything is put into the stream, so a closed output is reported with its own
    // reason.
    if (standardOutputWasClosed()) {
        return Failure("standard output: cannot write: it is closed", EBADF);
    }
    out << data;
    return flushChecked(out, "standard output");
}

}  // namespace

int runConvert(const std::string& input, const std::string& output,
               std::optional<TextEncoding> stated, std::ostream& out, std::ostream& err,
               bool dropPoints) {
    // Names come from the command line and may hold anything; they reach the terminal escaped.
    const std::string shownInput = printableText(input);
    // Only for messages: the file calls below take the raw names, since an escaped name could
    // point to another file.
    const std::string shownOutput = printableText(output);
    TextFile file;
    try {
        file.openOrFail(input);
    } catch (const FatalError& e) {
        err << "zorvin: " << printableText(e.what()) << '\n';
        return exitcode::kFatal;
    }
    // "-" is left out because it stands for standard output here, not for a file of that name.
    if (output != "-" && sameFile(input, output)) {
        err << "zorvin: " << shownOutput
            << ": is the file being read; name another file to write\n";
        return exitcode::kFatal;
    }
    const TextKind kind = kindOf(input, output);
    const VisualText visual = toVisualText(file.contents(), kind, stated);
    const TextEncoding from = visual.encoding.encoding;
    // Counts the characters that forbid writing; warnings are shown but do not stop the
    // conversion.
    std::size_t unusable = 0;
    for (const SourceNote& note : visual.notes) {
        err << shownInput << ':' << note.line << ':' << note.column << ": "
            << (note.unusable ? "error" : "warning") << ": " << printableText(note.message) << '\n';
        unusable += note.unusable ? 1 : 0;
    }
    // The notes list may be cut short, so what was left out is added from its counts. With 3
    // unusable notes listed, 2 more unusable and 4 warnings left out, the message says 6 more and
    // unusable becomes 5.
    if (const std::size_t more = visual.warningsLeftOut + visual.unusableLeftOut; more > 0) {
        err << shownInput << ": " << more << " more like these\n";
        unusable += visual.unusableLeftOut;
    }
    if (unusable > 0) {
        err << shownInput << ": not written: " << unusable << " character"
            << (unusable == 1 ? "" : "s") << " that the screen cannot show\n";
        return exitcode::kFatal;
    }
    std::string data;
    TextEncoding to = TextEncoding::Cp862;
    if (isReadingOrder(from)) {
        std::size_t dropped = 0;
        // Sets dropped to the number of points taken out; a text without points leaves it 0 and
        // passes both tests below.
        data = withoutPoints(visual.text, dropped);
        if (dropped > 0 && !dropPoints) {
            // Searches the file's own bytes again, so that the line and column fit the source and
            // not the reordered text.
            const PointsFound found = findPoints(file.contents(), from);
            err << shownInput << ':' << found.line << ':' << found.column
                << ": error: the text is pointed (Hebrew points such as "
                << codePointName(found.first)
                << "), and code page 862 has no points; the program reads the pointed file as it "
                   "is, or --drop-points writes it without them\n";
            err << shownInput << ": not written: " << dropped << " point"
                << (dropped == 1 ? "" : "s") << " that code page 862 cannot hold\n";
            return exitcode::kFatal;
        }
        if (dropped > 0) {
            err << shownInput << ": " << dropped << " point" << (dropped == 1 ? "" : "s")
                << " dropped: code page 862 has none\n";
        }
    } else {
        to = TextEncoding::Utf8;
        // When unchanged is set the text is taken from the file's contents, not from visual.text.
        // Both branches are views, so no copy is made before the call.
        data =
            toReadingText(visual.unchanged ? file.contents() : std::string_view(visual.text), kind);
        // Without a character beyond ASCII the bytes would be read back as code page 862; the
        // mark says UTF-8.
        if (std::none_of(data.begin(), data.end(), [](char c) { return c & 0x80; })) {
            // An empty text gets the mark too, as none_of holds for an empty range. The mark's
            // three bytes count towards the size limit below.
            data.insert(0, kByteOrderMark);
        }
    }
    // A Hebrew letter takes two bytes in UTF-8: a large passage could be written in a form the
    // program then refuses to read, and the way back would be lost.
    if (data.size() > kMaxTextFileBytes) {
        err << shownInput << ": not written: in " << form(to) << " it would take " << data.size()
            << " bytes, more than the " << kMaxTextFileBytes
            << " that the program reads from one file\n";
        return exitcode::kFatal;
    }
    if (output == "-") {
        // No closing remark follows on this path; for a file, the last line of the function names
        // both forms.
        if (const Outcome written = writeOut(out, data); !written) {
            err << "zorvin: " << written.message() << '\n';
            return exitcode::kFatal;
        }
        return exitcode::kOk;
    }
    if (const Outcome replaced = replaceFile(output, data); !replaced) {
        err << "zorvin: " << shownOutput << ": cannot write: " << replaced.message() << '\n';
        return exitcode::kFatal;
    }
    err << shownInput << ": " << form(from) << " written to " << shownOutput << " in " << form(to)
        << '\n';
    return exitcode::kOk;
}

}  // namespace zorvin
