#include "passage/Catalogue.h"

#include <algorithm>
#include <cstddef>

#include "passage/SourceText.h"
#include "platform/Directory.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

bool hasPassageExtension(const std::string& name) {
    constexpr std::string_view kExtension = ".TXT";
    if (name.size() < kExtension.size()) {
        return false;
    }
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

// A title needs the file's first line only; this much of a file holds it, and the whole of
// any passage of ordinary size, so that a reading-order file is recognised from the same
// bytes as when it is loaded.
constexpr std::size_t kTitleBytes = 64 * 1024;

// The menu's title of the passage file at path, as loading it would give its first line.
Result<std::string> readTitle(const std::string& path) {
    Result<std::string> read = readFileStart(path, kTitleBytes);
    if (!read) {
        return read.failure();
    }
    std::string start = std::move(read).value();
    if (start.size() == kTitleBytes) {
        // Whole lines only: a line cut in the middle could end inside a UTF-8 character.
        const std::size_t end = start.find_last_of("\r\n");
        if (end != std::string::npos) {
            start.resize(end + 1);
        }
    }
    VisualText visual = toVisualText(start, TextKind::Passage);
    TextFile file;
    file.openFromMemory(visual.unchanged ? start : visual.text, path, !visual.unchanged);
    return file.readLine(kMaxModelText);
}

}  // namespace

Result<std::vector<std::string>> passageFilesIn(const std::string& directory) {
    Result<std::vector<std::string>> listed = listRegularFiles(directory);
    if (!listed) {
        return listed.failure();
    }
    std::vector<std::string> names = std::move(listed).value();
    std::erase_if(names, [](const std::string& name) { return !hasPassageExtension(name); });
    // Byte order, so that every run lists the same directory the same way.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listPassageFiles(const std::string& directory) {
    return passageFilesIn(directory).valueOr({});
}

std::string pathInDirectory(const std::string& directory, const std::string& name) {
    return !directory.empty() && directory.back() == '/' ? directory + name
                                                         : directory + "/" + name;
}

std::vector<std::string> buildCatalogue(Catalogue& catalogue, const std::string& directory) {
    catalogue = Catalogue{};
    Result<std::vector<std::string>> listed = passageFilesIn(directory);
    if (!listed) {
        throw FatalError(listed.failure().about(directory + ": cannot read directory"));
    }
    const std::vector<std::string> names = std::move(listed).value();
    std::vector<std::string> notes;
    if (names.empty()) {
        notes.push_back("no passage files (*.TXT) in " + directory);
        return notes;
    }
    int n = 0;
    for (const std::string& name : names) {
        if (n == kMaxPassages) {
            break;
        }
        ++n;
        const auto entry = static_cast<std::size_t>(n);
        // The path is kept whole, however long: it is a name on this system, not a text of the
        // passage.
        const std::string path = pathInDirectory(directory, name);
        catalogue.passagePaths[entry] = path;
        const Result<std::string> title = readTitle(path);
        if (!title) {
            notes.push_back(path + ": cannot read: " + title.failure().message());
        }
        catalogue.passageTitles[entry] = newHeapText(title ? title.value() : name);
    }
    catalogue.passageCount = n;

    if (names.size() > static_cast<std::size_t>(kMaxPassages)) {
        const std::size_t leftOut = names.size() - static_cast<std::size_t>(kMaxPassages);
        notes.push_back(directory + ": " + std::to_string(leftOut) + " passage file" +
                        (leftOut == 1 ? "" : "s") + " left out; at most " +
                        std::to_string(kMaxPassages) + " are listed");
    }
    return notes;
}

}  // namespace zorvin
