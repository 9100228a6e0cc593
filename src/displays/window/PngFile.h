#pragma once
// Pictures written as PNG files (through libpng), for tools and tests that look at the window.

#include <cstdint>
#include <span>
#include <string>

namespace zorvin {

// rgba: width * height pixels, row by row, bytes R G B A. Gives an empty string on success,
// otherwise why the file could not be written.
std::string writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width,
                     int height);

// The path for picture number n (1, 2, ...) of a pattern: "%d" (or "%0Nd", N one digit, for N
// digits with leading zeros) is replaced by n; a pattern without it gets "-n" before its
// ".png" ending (or at its end), so that no picture overwrites another.
std::string numberedPath(const std::string& pattern, int n);

}  // namespace zorvin
