#pragma once
// What a passage that loads will not show as its teacher meant: texts wider than the windows
// they are drawn in, answers and regions shaped unlike what the screen shows, gap tags without
// questions or questions without tags, dictionary words that the dictionary file does not
// explain or explains wider than its box.

#include <string>
#include <string_view>
#include <vector>

#include "passage/PassageParser.h"

namespace zorvin {

// Remarks on a passage read from the file at path (its dictionary file is looked for beside
// it), in file line order. visualText: the file as the reader read it (visual order).
std::vector<PassageNote> passageWarnings(const Passage& passage, const PassageSources& sources,
                                         const std::string& path, std::string_view visualText);

}  // namespace zorvin
