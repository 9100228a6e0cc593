#include "passage/Check.h"

#include <string_view>
#include <vector>

#include "model/PassageModel.h"
#include "passage/Catalogue.h"
#include "passage/CheckDictionary.h"
#include "passage/CheckPassage.h"
#include "passage/CheckReport.h"
#include "passage/DictionaryPath.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

// Checks the file at path, passage or dictionary by its name, and prints what was found; true
// when it loads.
bool checkFile(const std::string& path, std::ostream& out, std::optional<TextEncoding> stated) {
    // A file name may hold any byte but "/" and NUL; none of them reaches the terminal raw, and
    // a newline in a name cannot split a report line.
    const std::string shown = printableText(path);
    FileCheck check;
    std::string bytes;
    if (readCheckedFile(path, bytes, check)) {
        // A dictionary named on its own is checked as the lookup reads it.
        check = isDictionaryFileName(path) ? checkDictionaryBytes(bytes, path, stated)
                                           : checkPassageBytes(bytes, path, stated);
    }
    printFileCheck(check, shown, out);
    return check.loads;
}

}  // namespace

int runCheck(const std::vector<std::string>& paths, std::ostream& out,
             std::optional<TextEncoding> stated) {
    bool allLoad = true;
    for (const std::string& path : paths) {
        if (!isDirectory(path)) {
            // A directory's dictionaries are checked with their passages.
            allLoad = checkFile(path, out, stated) && allLoad;
            continue;
        }
        const std::string shown = printableText(path);
        Result<std::vector<std::string>> listed = passageFilesIn(path);
        if (!listed) {
            out << shown << ": error: cannot read directory: " << listed.failure().message()
                << '\n';
            allLoad = false;
            continue;
        }
        const std::vector<std::string> names = std::move(listed).value();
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
