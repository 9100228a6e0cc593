#include "passage/Catalogue.h"

#include <algorithm>
#include <cstddef>

#include "passage/SourceText.h"
#include "platform/Directory.h"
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

std::string cut(std::string_view text) {
    return std::string(text.substr(0, std::min(text.size(), kMaxModelText)));
}

}  // namespace

std::vector<std::string> listPassageFiles(const std::string& directory) {
    std::vector<std::string> names = listRegularFiles(directory);
    std::erase_if(names, [](const std::string& name) { return !hasPassageExtension(name); });
    // Byte order, so that every run lists the same directory the same way.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> buildCatalogue(Catalogue& catalogue, std::string_view directory) {
    const std::string dir = cut(directory);
    const std::string prefix = cut(dir + "/");
    const std::vector<std::string> names = listPassageFiles(dir);

    catalogue = Catalogue{};
    int n = 0;
    for (const std::string& name : names) {
        if (n == kMaxPassages) {
            break;
        }
        ++n;
        const auto entry = static_cast<std::size_t>(n);
        catalogue.passagePaths[entry] = newHeapText(prefix + name);
        TextFile file;
        openSourceTextOrFail(file, std::string(textOf(catalogue.passagePaths[entry])),
                             TextKind::Passage);
        catalogue.passageTitles[entry] = newHeapText(file.readLine(kMaxModelText));
        file.close();
    }
    catalogue.passageCount = n;

    std::vector<std::string> notes;
    if (names.size() > static_cast<std::size_t>(kMaxPassages)) {
        const std::size_t leftOut = names.size() - static_cast<std::size_t>(kMaxPassages);
        notes.push_back(dir + ": " + std::to_string(leftOut) + " passage file" +
                        (leftOut == 1 ? "" : "s") + " left out; at most " +
                        std::to_string(kMaxPassages) + " are listed");
    }
    return notes;
}

}  // namespace zorvin
