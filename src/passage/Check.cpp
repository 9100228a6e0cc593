#include "passage/Check.h"

#include <algorithm>
#include <string_view>

#include "model/PassageModel.h"
#include "passage/Catalogue.h"
#include "passage/PassageParser.h"
#include "passage/PassageWarnings.h"
#include "passage/SourceText.h"
#include "platform/Errors.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// How the file was read, as the first line of its report.
std::string encodingLine(const VisualText& source) {
    const EncodingGuess& g = source.encoding;
    std::string line = std::string(encodingTitle(g.encoding)) +
                       (isReadingOrder(g.encoding) ? ", reading order" : ", visual order");
    if (g.stated) {
        line += ", as stated";
    } else if (g.encoding == TextEncoding::Cp862 && g.cp862Letters == 0 && g.windowsLetters == 0 &&
               g.utf8Sequences == 0) {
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

// path: as printed (see printableText).
void report(std::ostream& out, const std::string& path, const PassageNote& note,
            std::string_view kind) {
    out << path;
    if (note.line > 0) {
        out << ':' << note.line;
    }
    out << ": " << kind << ": " << printableText(note.message) << '\n';
}

// Checks one file as the drill would load it; true when it loads.
bool checkFile(const std::string& path, std::ostream& out, std::optional<TextEncoding> stated) {
    // A file name may hold any byte but "/" and NUL; none of them reaches the terminal raw, and
    // a newline in a name cannot split a report line.
    const std::string shown = printableText(path);
    TextFile file;
    try {
        file.openOrFail(path);
    } catch (const FatalError& e) {
        // The reader's message names the file first; the report line does that already.
        std::string_view reason = e.what();
        if (reason.substr(0, path.size() + 2) == path + ": ") {
            reason.remove_prefix(path.size() + 2);
        }
        out << shown << ": error: " << reason << '\n';
        out << shown << ": cannot be used: it cannot be read\n";
        return false;
    }
    const VisualText source = toVisualText(file.contents(), TextKind::Passage, stated);
    if (!source.unchanged) {
        file.openFromMemory(source.text, path);
    }
    out << shown << ": encoding: " << encodingLine(source) << '\n';
    if (const std::string ends = mixedLineEnds(source.lineEnds); !ends.empty()) {
        out << shown << ": note: " << ends << '\n';
    }
    std::size_t errors = 0;
    std::size_t showProblems = 0;
    for (const SourceNote& note : source.notes) {
        out << shown << ':' << note.line << ':' << note.column << ": "
            << (note.unusable ? "error" : "warning") << ": " << note.message << '\n';
        (note.unusable ? errors : showProblems) += 1;
    }
    ParsedPassage parsed = parsePassage(file, isReadingOrder(source.encoding.encoding));
    file.close();
    std::vector<PassageNote> warnings = std::move(parsed.warnings);
    if (parsed.passage) {
        std::vector<PassageNote> more = passageWarnings(*parsed.passage, parsed.sources, path);
        warnings.insert(warnings.end(), more.begin(), more.end());
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const PassageNote& a, const PassageNote& b) { return a.line < b.line; });
    for (const PassageNote& note : warnings) {
        report(out, shown, note, "warning");
    }
    if (!parsed.passage) {
        report(out, shown, *parsed.problem, "error");
        ++errors;
    }
    const std::size_t wrong = warnings.size() + showProblems;
    if (errors > 0) {
        out << shown << ": cannot be used: " << plural(errors, "error") << ", "
            << plural(wrong, "warning") << '\n';
        return false;
    }
    const Passage& p = *parsed.passage;
    out << shown << ": "
        << (wrong == 0 ? std::string("loads and shows well")
                       : "loads, but " + plural(wrong, "thing") +
                             (wrong == 1 ? " looks" : " look") + " wrong to pupils")
        << ": " << plural(static_cast<std::size_t>(p.questionCount), "gap") << ", "
        << plural(static_cast<std::size_t>(p.lineCount), "text line") << ", "
        << plural(static_cast<std::size_t>(p.markerCount), "dictionary word") << ", "
        << p.screenWidth << " columns\n";
    return true;
}

}  // namespace

int runCheck(const std::vector<std::string>& paths, std::ostream& out,
             std::optional<TextEncoding> stated) {
    bool allLoad = true;
    for (const std::string& path : paths) {
        if (!isDirectory(path)) {
            allLoad = checkFile(path, out, stated) && allLoad;
            continue;
        }
        const std::string shown = printableText(path);
        std::vector<std::string> names;
        std::string reason;
        if (!listPassageFiles(path, names, reason)) {
            out << shown << ": error: cannot read directory: " << reason << '\n';
            allLoad = false;
            continue;
        }
        if (names.empty()) {
            out << shown
                << ": error: no passage files (names ending in \".TXT\") in this directory\n";
            allLoad = false;
            continue;
        }
        for (const std::string& name : names) {
            allLoad = checkFile(pathInDirectory(path, name), out, stated) && allLoad;
        }
        if (names.size() > static_cast<std::size_t>(kMaxPassages)) {
            const std::size_t leftOut = names.size() - static_cast<std::size_t>(kMaxPassages);
            out << shown << ": warning: " << plural(names.size(), "passage file")
                << ", and the drill lists only the first " << kMaxPassages
                << " in byte order of their names: " << plural(leftOut, "file") << " left out ("
                << printableText(names[static_cast<std::size_t>(kMaxPassages)]);
            if (leftOut > 1) {
                out << " to " << printableText(names.back());
            }
            out << ")\n";
        }
    }
    return allLoad ? 0 : 1;
}

}  // namespace zorvin
