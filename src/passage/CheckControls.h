#pragma once
// Characters that the drill reads otherwise than a teacher sees them in an editor: a code 26
// (Ctrl-Z) that ends the text before its end, and in a reading-order file the control
// characters (in UTF-8 the ordering drops NUL, BEL, ESC, DEL and their kind without a trace; in
// Windows-1255 they show as symbols) and the bidirectional embeddings, overrides and isolates,
// which reorder the text around them and take no cell.

#include <string_view>

#include "passage/CheckFindings.h"
#include "passage/TextEncoding.h"

namespace zorvin {

// Code 26 ends the text of every file the program reads.
inline constexpr char kEndOfText = 26;

// Adds a warning to list for each such character of the file's bytes (all of them, also those
// after a code 26), read in encoding, at its line and column.
void noteHiddenCharacters(std::string_view bytes, const EncodingGuess& encoding, FindingList& list);

}  // namespace zorvin
