#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "passage/TextEncoding.h"

namespace zorvin {

// Checks the dictionary file at path as the lookup reads it: how it was read, each character it
// cannot show at its line and column, lines longer than the lookup reads, entry numbers that an
// earlier line hides, then one summary line. Whether its passage's words have lines in it is
// checked with the passage. True when it can be read.
bool checkDictionary(const std::string& path, std::ostream& out,
                     std::optional<TextEncoding> stated);

}  // namespace zorvin
