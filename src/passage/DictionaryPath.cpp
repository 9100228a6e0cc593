/*
 * Derives a dictionary's path from its passage's path and finds the file on disk. The exact name
 * is tried first; only if it cannot be read is the directory listed for a name that differs in the
 * case of its extension.
 */
#include "passage/DictionaryPath.h"

#include <algorithm>
#include <vector>

#include "platform/Directory.h"
#include "platform/TextFile.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

// Changes only A to Z and leaves other bytes alone, whatever the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string dictionaryFileName(std::string_view passagePath) {
    const int dot = lastPosOf(passagePath, ".");
    // The part kept includes the dot: "A.TXT" keeps "A." and becomes "A.MIL".
    return std::string(passagePath.substr(0, static_cast<std::size_t>(dot))) + "MIL";
}

bool isDictionaryFileName(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    return name.size() >= 4 && sameIgnoringCase(name.substr(name.size() - 4), ".MIL");
}

std::string findDictionaryFile(std::string_view passagePath) {
    const std::string exact = dictionaryFileName(passagePath);
    if (isReadableFile(exact)) {
        return exact;
    }
    // Teachers copy their files from systems that keep names in lower case.
    const auto slash = exact.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : exact.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : directory;
    const std::string name = slash == std::string::npos ? exact : exact.substr(slash + 1);
    // The name always ends in the "MIL" added by dictionaryFileName, so taking off 3 characters
    // cannot underflow.
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 3);
    std::vector<std::string> candidates;
    for (const std::string& found : listRegularFiles(directory).valueOr({})) {
        // The stem must match in case too; only the extension may differ.
        if (found.size() == name.size() && std::string_view(found).substr(0, stem.size()) == stem &&
            sameIgnoringCase(std::string_view(found).substr(stem.size()), "MIL")) {
            candidates.push_back(found);
        }
    }
    // Sorting makes the choice independent of the listing's order: "A.MIl" is taken before
    // "A.mil". No match gives an empty string.
    std::sort(candidates.begin(), candidates.end());
    return candidates.empty() ? std::string() : prefix + candidates.front();
}

}  // namespace zorvin
