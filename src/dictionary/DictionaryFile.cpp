#include "dictionary/DictionaryFile.h"

#include <algorithm>
#include <vector>

#include "platform/Directory.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string dictionaryFileName(std::string_view passagePath) {
    const int dot = lastPos(".", passagePath);
    return std::string(passagePath.substr(0, static_cast<std::size_t>(dot))) + "MIL";
}

bool openDictionary(TextFile& file, std::string_view passagePath) {
    const std::string exact = dictionaryFileName(passagePath);
    if (file.open(exact)) {
        return true;
    }
    // Teachers copy their files from systems that keep names in lower case.
    const auto slash = exact.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : exact.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : directory;
    const std::string name = slash == std::string::npos ? exact : exact.substr(slash + 1);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 3);
    std::vector<std::string> candidates;
    for (const std::string& found : listRegularFiles(directory)) {
        if (found.size() == name.size() && std::string_view(found).substr(0, stem.size()) == stem &&
            sameIgnoringCase(std::string_view(found).substr(stem.size()), "MIL")) {
            candidates.push_back(found);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const std::string& found : candidates) {
        if (found != name && file.open(prefix + found)) {
            return true;
        }
    }
    return false;
}

std::string entryNumber(std::string_view line, int column) {
    if (column < 1 || static_cast<std::size_t>(column) > line.size()) {
        return {};
    }
    // Positions count from 1: the digits run from start + 1 to column - 1.
    int start = column - 1;
    while (start >= 1 && isDigit(line[static_cast<std::size_t>(start - 1)])) {
        --start;
    }
    return std::string(
        line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(column - 1 - start)));
}

std::optional<std::string> findEntry(TextFile& file, std::string_view number) {
    const std::string tag = "{" + std::string(number) + "}";
    file.rewind();
    // The last line is tested too, with or without a line end after it.
    do {
        std::string line = file.readLine(kMaxDictionaryLine);
        if (contains(line, tag)) {
            return line;
        }
    } while (!file.eof());
    return std::nullopt;
}

}  // namespace zorvin
