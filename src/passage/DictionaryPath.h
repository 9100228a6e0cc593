#pragma once
// Where a passage's dictionary lives: beside the passage file, with the extension "MIL".

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvin {

// Dictionary lines are read up to this many characters; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxDictionaryLine = 255;

// Whether the file name of path ends in ".MIL" (any case): a dictionary, not a passage.
bool isDictionaryFileName(std::string_view path);

// The passage path up to and including its last "." followed by "MIL".
std::string dictionaryFileName(std::string_view passagePath);

// The dictionary file of the passage at passagePath: the file dictionaryFileName names when it
// is a readable file, otherwise a file of the same name whose extension is "mil" in any case
// (the first of them in byte order); empty when there is none.
std::string findDictionaryFile(std::string_view passagePath);

}  // namespace zorvin
