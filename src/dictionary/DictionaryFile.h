#pragma once
// The dictionary file beside a passage: its name, and the line that explains one entry number.

#include <optional>
#include <string>
#include <string_view>

#include "passage/DictionaryPath.h"
#include "platform/TextFile.h"

namespace zorvin {

// Opens the dictionary of the passage at passagePath (findDictionaryFile). False when there is
// none or it cannot be read.
bool openDictionary(TextFile& file, std::string_view passagePath);

// The digits stored immediately left of position column (the marker's "}", from 1) of line.
std::string entryNumber(std::string_view line, int column);

// From the start of the open file: the first line that holds "{" + number + "}" (numbers are
// compared as text), or nothing when no line does.
std::optional<std::string> findEntry(TextFile& file, std::string_view number);

}  // namespace zorvin
