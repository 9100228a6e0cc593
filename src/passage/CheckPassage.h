#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "passage/CheckFindings.h"
#include "passage/TextEncoding.h"

namespace zorvin {

// Checks a passage file's bytes as the drill would load them: how they were read, then
// everything that makes the drill refuse the file or that pupils will not see as its teacher
// meant, at its line (and column, for a character), and the verdict. path names the file in the
// findings, and its dictionary is looked for beside it (see findDictionaryFile). stated
// overrides the encoding rule. Reads no other file and writes none.
FileCheck checkPassageBytes(std::string_view bytes, const std::string& path,
                            std::optional<TextEncoding> stated = std::nullopt);

}  // namespace zorvin
