#pragma once
#include <optional>
#include <string>

#include "model/PassageModel.h"

namespace zorvin {

// The passage in the file at path; nothing when the file is not a usable passage. A file that
// cannot be read at all is fatal (FatalError).
std::optional<Passage> loadPassage(const std::string& path);

}  // namespace zorvin
