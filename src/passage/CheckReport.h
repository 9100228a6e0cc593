#pragma once
// What the teachers' checker says about every file it reads, passage or dictionary alike: how
// it was read, and its verdict.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "passage/CheckFindings.h"
#include "passage/SourceText.h"
#include "passage/TextEncoding.h"
#include "platform/TextFile.h"

namespace zorvin {

// "1 gap", "2 gaps".
std::string plural(std::size_t n, std::string_view word);

// The verdict on a file that loads with this many things that look wrong to pupils.
std::string loadsVerdict(std::size_t wrong);

// The whole of the file at path, also what stands after a code 26 (the drill reads up to it).
// False when it cannot be read: check then says why and that it cannot be used.
bool readCheckedFile(const std::string& path, std::string& bytes, FileCheck& check);

// Opens bytes into file, named path, as the drill reads them: up to a code 26, a reading-order
// file turned into visual order. Says in check how it was read (its encoding), and adds to
// list a note for mixed line ends and a warning for each character that the drill reads
// without a trace on the screen. The notes of the reading itself are the caller's to report.
VisualText readChecked(std::string_view bytes, const std::string& path, TextKind kind,
                       std::optional<TextEncoding> stated, TextFile& file, FileCheck& check,
                       FindingList& list);

}  // namespace zorvin
