#include "passage/Loader.h"

#include <utility>

#include "passage/PassageParser.h"
#include "screen/TextHelpers.h"

namespace zorvin {

std::optional<Passage> loadPassage(const std::string& path) {
    TextFile file;
    file.openOrFail(path);
    ParsedPassage parsed = parsePassage(file);
    if (!parsed.passage) {
        return std::nullopt;
    }
    return std::move(*parsed.passage);
}

std::string nextFilledLine(TextFile& file) {
    std::string line;
    while (!file.eof() && line.empty()) {
        line = file.readLine(kMaxModelText);
        trimSpaces(line, true, false);
    }
    return line;
}

}  // namespace zorvin
