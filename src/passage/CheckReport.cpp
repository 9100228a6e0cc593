/*
 * Holds the steps and wording that the checks of a file share. readCheckedFile fetches the bytes
 * from disk or fills in a refusal; readChecked cuts, converts and opens bytes already in memory,
 * and reports their encoding and line ends. The two do not call each other, so bytes from
 * elsewhere can go straight to readChecked.
 */
#include "passage/CheckReport.h"

#include <string_view>
#include <vector>

#include "passage/CheckControls.h"
#include "platform/Errors.h"

namespace zorvin {

namespace {

// How the file was read, as the first line of its report.
std::string encodingLine(const VisualText& source) {
    // Builds the line from left to right: title and order, how the encoding was settled, byte
    // order mark, then doubts.
    const EncodingGuess& g = source.encoding;
    std::string line = std::string(encodingTitle(g.encoding)) +
                       (isReadingOrder(g.encoding) ? ", reading order" : ", visual order");
    if (g.stated) {
        line += ", as stated";
    } else if (g.encoding == TextEncoding::Cp862 && g.cp862Letters == 0 && g.windowsLetters == 0 &&
               g.utf8Sequences == 0) {
        // With no letters of either single-byte set and no UTF-8 sequences, nothing in the bytes
        // decided the encoding, so this replaces the whole line instead of adding to it.
        line = "ASCII only, read as code page 862, visual order";
    }
    if (g.byteOrderMark) {
        line += g.encoding == TextEncoding::Utf8 ? ", with a byte order mark"
                                                 : ", a byte order mark before it ignored";
    }
    // Letters of the other single-byte set: the rule may have chosen wrongly.
    const std::size_t other = g.encoding == TextEncoding::Cp862         ? g.windowsLetters
                              : g.encoding == TextEncoding::Windows1255 ? g.cp862Letters
                                                                        : 0;
    // A stated encoding is not questioned. Otherwise, code page 862 with 3 windowsLetters adds ";
    // 3 bytes would be Hebrew letters in Windows-1255".
    if (other > 0 && !g.stated) {
        line += "; " + plural(other, "byte") + " would be Hebrew letters in " +
                (g.encoding == TextEncoding::Cp862 ? "Windows-1255" : "code page 862") +
                " (if the text shows wrongly, name the encoding with --encoding)";
    }
    return line;
}

// Line ends of more than one kind: harmless to the drill, but a sign of a file pieced
// together in different editors.
std::string mixedLineEnds(const LineEnds& e) {
    const int kinds = (e.crLf > 0) + (e.lf > 0) + (e.cr > 0);
    if (kinds < 2) {
        return {};
    }
    std::vector<std::string> parts;
    if (e.crLf > 0) {
        parts.push_back(std::to_string(e.crLf) + " CR LF");
    }
    if (e.lf > 0) {
        parts.push_back(std::to_string(e.lf) + " LF alone (the first after line " +
                        std::to_string(e.firstLf) + ")");
    }
    if (e.cr > 0) {
        parts.push_back(std::to_string(e.cr) + " CR alone (the first after line " +
                        std::to_string(e.firstCr) + ")");
    }
    std::string text = "the line ends are mixed: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i > 0 ? ", " : "") + parts[i];
    }
    return text;
}

}  // namespace

// Only adds an "s", so word must form its plural that way. Zero takes the plural: "0 errors".
std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string loadsVerdict(std::size_t wrong) {
    return wrong == 0 ? std::string("loads and shows well")
                      : "loads, but " + plural(wrong, "thing") + (wrong == 1 ? " looks" : " look") +
                            " wrong to pupils";
}

bool readCheckedFile(const std::string& path, std::string& bytes, FileCheck& check) {
    // Asking for one byte over the limit tells a file of exactly kMaxTextFileBytes, which passes,
    // from a larger one, without reading the rest of it.
    Result<std::string> start = readFileStart(path, kMaxTextFileBytes + 1);
    bool read = start.ok();
    std::string reason = read ? std::string() : start.failure().message();
    if (read) {
        bytes = std::move(start).value();
    }
    if (read && bytes.size() > kMaxTextFileBytes) {
        // The reader says how large it is, in the words the drill uses.
        try {
            TextFile file;
            file.openOrFail(path);
        } catch (const FatalError& e) {
            // Its message names the file first; the report line does that already.
            reason = e.what();
            if (reason.substr(0, path.size() + 2) == path + ": ") {
                reason.erase(0, path.size() + 2);
            }
            // Drops a leading "cannot read: " (13 characters), because the refusal below puts the
            // same words in front of the reason.
            reason.erase(0, reason.rfind("cannot read: ", 0) == 0 ? 13 : 0);
        }
        read = false;
    }
    if (read) {
        return true;
    }
    // Clears what was read of a file over the limit, so a caller that gets false never holds part
    // of a file.
    bytes.clear();
    check.refusal = CheckFinding{FindingKind::Error, 0, 0, "cannot read: " + reason};
    check.verdict = "cannot be used: it cannot be read";
    return false;
}

VisualText readChecked(std::string_view bytes, const std::string& path, TextKind kind,
                       std::optional<TextEncoding> stated, TextFile& file, FileCheck& check,
                       FindingList& list) {
    // Without a kEndOfText, find gives npos and substr keeps all the bytes.
    const std::string_view text = bytes.substr(0, bytes.find(kEndOfText));
    VisualText source = toVisualText(text, kind, stated);
    // An unchanged text is opened from the caller's bytes and a converted one from source.text;
    // the last argument tells the file which it got.
    file.openFromMemory(source.unchanged ? text : std::string_view(source.text), path,
                        !source.unchanged);
    check.encoding = encodingLine(source);
    if (const std::string ends = mixedLineEnds(source.lineEnds); !ends.empty()) {
        list.add(FindingKind::Note, 0, 0, ends);
    }
    // Takes the uncut bytes, and needs the encoding that toVisualText settled on, so it has to
    // follow the conversion.
    noteHiddenCharacters(bytes, source.encoding, list);
    return source;
}

}  // namespace zorvin
