#include "passage/Check.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/PassageModel.h"
#include "passage/Catalogue.h"
#include "passage/CheckDictionary.h"
#include "passage/CheckReport.h"
#include "passage/DictionaryPath.h"
#include "passage/PassageParser.h"
#include "passage/PassageWarnings.h"
#include "passage/SourceText.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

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
    const std::optional<VisualText> source =
        openChecked(file, path, shown, TextKind::Passage, stated, out);
    if (!source) {
        return false;
    }
    std::size_t errors = 0;
    std::size_t showProblems = 0;
    for (const SourceNote& note : source->notes) {
        out << shown << ':' << note.line << ':' << note.column << ": "
            << (note.unusable ? "error" : "warning") << ": " << note.message << '\n';
        (note.unusable ? errors : showProblems) += 1;
    }
    ParsedPassage parsed = parsePassage(file, isReadingOrder(source->encoding.encoding));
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
    out << shown << ": " << loadsVerdict(wrong) << ": "
        << plural(static_cast<std::size_t>(p.questionCount), "gap") << ", "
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
            // A dictionary named on its own is checked as the lookup reads it; a directory's
            // dictionaries are checked with their passages.
            const bool loads = isDictionaryFileName(path) ? checkDictionary(path, out, stated)
                                                          : checkFile(path, out, stated);
            allLoad = loads && allLoad;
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
