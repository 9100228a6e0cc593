#pragma once
// Notes for the user that are not errors (say, passage files left out). They go to standard
// error, or are held back while a display owns the terminal and written once it is given back.

#include <string>

namespace zorvin {

// Writes "zorvin: <text>" on standard error, now or when held notes are released.
void reportNote(const std::string& text);

// While held, notes are kept; releasing writes the kept ones in order.
void holdNotes();
void releaseNotes();

}  // namespace zorvin
