#include "dictionary/DictionaryFile.h"

#include <algorithm>
#include <vector>

#include "passage/DictionaryPath.h"
#include "passage/SourceText.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"

namespace zorvin {

bool openDictionary(TextFile& file, std::string_view passagePath) {
    file.close();
    const std::string path = findDictionaryFile(passagePath);
    return !path.empty() && openSourceText(file, path, TextKind::Dictionary);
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
