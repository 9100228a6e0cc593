#include "passage/Loader.h"

#include <utility>

#include "passage/PassageParser.h"
#include "passage/SourceText.h"
#include "platform/TextFile.h"

namespace zorvin {

std::optional<Passage> loadPassage(const std::string& path) {
    TextFile file;
    VisualText source;
    if (!openSourceText(file, path, TextKind::Passage, &source)) {
        return std::nullopt;
    }
    ParsedPassage parsed = parsePassage(file);
    // A character the screen cannot show would reach the pupil as "?".
    if (!parsed.passage || source.anyUnusable()) {
        return std::nullopt;
    }
    return std::move(*parsed.passage);
}

}  // namespace zorvin
