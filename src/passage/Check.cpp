#include "passage/Check.h"

#include <algorithm>
#include <string_view>

#include "passage/Catalogue.h"
#include "passage/PassageParser.h"
#include "passage/PassageWarnings.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

void report(std::ostream& out, const std::string& path, const PassageNote& note,
            std::string_view kind) {
    out << path;
    if (note.line > 0) {
        out << ':' << note.line;
    }
    out << ": " << kind << ": " << note.message << '\n';
}

// Checks one file as the drill would load it; true when it loads.
bool checkFile(const std::string& path, std::ostream& out) {
    TextFile file;
    try {
        file.openOrFail(path);
    } catch (const FatalError& e) {
        // The reader's message names the file first; the report line does that already.
        std::string_view reason = e.what();
        if (reason.substr(0, path.size() + 2) == path + ": ") {
            reason.remove_prefix(path.size() + 2);
        }
        out << path << ": error: " << reason << '\n';
        out << path << ": cannot be used: it cannot be read\n";
        return false;
    }
    ParsedPassage parsed = parsePassage(file);
    file.close();
    std::vector<PassageNote> warnings = std::move(parsed.warnings);
    if (parsed.passage) {
        std::vector<PassageNote> more = passageWarnings(*parsed.passage, parsed.sources, path);
        warnings.insert(warnings.end(), more.begin(), more.end());
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const PassageNote& a, const PassageNote& b) { return a.line < b.line; });
    for (const PassageNote& note : warnings) {
        report(out, path, note, "warning");
    }
    if (!parsed.passage) {
        report(out, path, *parsed.problem, "error");
        out << path << ": cannot be used: 1 error, " << plural(warnings.size(), "warning") << '\n';
        return false;
    }
    const Passage& p = *parsed.passage;
    out << path << ": loads: " << plural(static_cast<std::size_t>(p.questionCount), "gap") << ", "
        << plural(static_cast<std::size_t>(p.lineCount), "text line") << ", "
        << plural(static_cast<std::size_t>(p.markerCount), "dictionary word") << ", "
        << p.screenWidth << " columns, " << plural(warnings.size(), "warning") << '\n';
    return true;
}

}  // namespace

int runCheck(const std::vector<std::string>& paths, std::ostream& out) {
    bool allLoad = true;
    for (const std::string& path : paths) {
        if (!isDirectory(path)) {
            allLoad = checkFile(path, out) && allLoad;
            continue;
        }
        const std::vector<std::string> names = listPassageFiles(path);
        if (names.empty()) {
            out << path
                << ": error: no passage files (names ending in \".TXT\") in this directory\n";
            allLoad = false;
            continue;
        }
        const std::string prefix = !path.empty() && path.back() == '/' ? path : path + "/";
        for (const std::string& name : names) {
            allLoad = checkFile(prefix + name, out) && allLoad;
        }
    }
    return allLoad ? 0 : 1;
}

}  // namespace zorvin
