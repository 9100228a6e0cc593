#pragma once
// zorvin --convert: a passage or dictionary file written in the other form.

#include <optional>
#include <ostream>
#include <string>

#include "passage/TextEncoding.h"

namespace zorvin {

// Reads input and writes it at output ("-": to out) in the other form: code page 862 visual
// order as UTF-8 reading order, UTF-8 or Windows-1255 reading order as code page 862 visual
// order. Remarks go to err as "FILE:LINE:COLUMN: ...", names escaped. Returns the exit code: 0
// when written, 1 when the input cannot be read, holds characters the screen cannot show, would
// be too large for the program to read back, or the output cannot be written (it is not a
// regular file, it is write-protected, the disk is full, standard output is closed). Code page 862
// has no Hebrew points: a pointed text is refused, or with dropPoints written without them.
int runConvert(const std::string& input, const std::string& output,
               std::optional<TextEncoding> stated, std::ostream& out, std::ostream& err,
               bool dropPoints = false);

}  // namespace zorvin
