#pragma once
#include <optional>
#include <string>

#include "model/PassageModel.h"

namespace zorvin {

// The passage in the file at path; nothing when the file is not a usable passage, a file that
// cannot be read (gone since the menu was built, no permission, far too large) among them.
std::optional<Passage> loadPassage(const std::string& path);

}  // namespace zorvin
