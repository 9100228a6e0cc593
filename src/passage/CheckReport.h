#pragma once
// What the teachers' checker writes about every file it reads, passage or dictionary alike.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "passage/SourceText.h"
#include "passage/TextEncoding.h"
#include "platform/TextFile.h"

namespace zorvin {

// "1 gap", "2 gaps".
std::string plural(std::size_t n, std::string_view word);

// The verdict on a file that loads with this many things that look wrong to pupils.
std::string loadsVerdict(std::size_t wrong);

// Opens path into file as the drill reads it (a reading-order file turned into visual order)
// and reports how it was read: its encoding, and its line ends when they are mixed. When it
// cannot be read, says why and that it cannot be used, and gives nothing. shown: path as
// printed (see printableText).
std::optional<VisualText> openChecked(TextFile& file, const std::string& path,
                                      const std::string& shown, TextKind kind,
                                      std::optional<TextEncoding> stated, std::ostream& out);

}  // namespace zorvin
