#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "passage/CheckFindings.h"
#include "passage/TextEncoding.h"

namespace zorvin {

// Checks a dictionary file's bytes as the lookup reads them: how they were read, each
// character the screen cannot show at its line and column, lines longer than the lookup reads,
// explanations wider than the lookup's box, entry numbers that an earlier line hides. Whether
// its passage's words have lines in it is checked with the passage. path names the file in the
// findings; the passage beside it (the same name with ".TXT" in any case), when there is one,
// gives the width of the screen its explanations are shown on (else 80 columns). It always
// loads: the lookup reads any file.
FileCheck checkDictionaryBytes(std::string_view bytes, const std::string& path,
                               std::optional<TextEncoding> stated = std::nullopt);

}  // namespace zorvin
