#pragma once
#include <optional>
#include <string>

#include "model/PassageModel.h"
#include "platform/TextFile.h"

namespace zorvin {

// The passage in the file at path; nothing when the file is not a usable passage. A file that
// cannot be read at all is fatal (FatalError).
std::optional<Passage> loadPassage(const std::string& path);

// The next non-blank line of file, leading blanks removed (at most 80 characters), or the empty
// text at the end of the file.
std::string nextFilledLine(TextFile& file);

}  // namespace zorvin
