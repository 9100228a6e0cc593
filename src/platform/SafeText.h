#pragma once
// Text from outside (file names, key tokens, messages that quote them) made fit for a line on a
// terminal: no byte of it can act as a control, and a huge text cannot flood the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvin {

// bytes with every control character (C0, DEL, C1, and the bidi marks, embeddings and isolates
// that reorder a line) and every byte that is not part of valid UTF-8 written as \xHH, byte by
// byte; printable UTF-8 (Hebrew file names among it) is kept. Every file name, key token and
// quoted text that reaches standard error or a report goes through here. When the result
// would be longer than maxBytes, it is cut there and "..." follows.
std::string printableText(std::string_view bytes, std::size_t maxBytes = std::string::npos);

}  // namespace zorvin
