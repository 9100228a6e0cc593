#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "passage/TextEncoding.h"

namespace zorvin {

// The teachers' checker: every passage file named (or every passage of a named directory) is
// loaded as the drill would load it, and a dictionary file (".MIL") named is read as the lookup
// reads it (see checkDictionary). For each file: the encoding it was read in, then problems
// as "FILE:LINE: message" (and a column for a character), then one summary line: it "loads and
// shows well", "loads, but N things look wrong to pupils", or "cannot be used". stated
// overrides the encoding rule. Returns the exit code: 0 when every file loads, 1 otherwise.
// One file's bytes are checked in memory by checkPassageBytes and checkDictionaryBytes.
int runCheck(const std::vector<std::string>& paths, std::ostream& out,
             std::optional<TextEncoding> stated = std::nullopt);

}  // namespace zorvin
