#pragma once
// The Hebrew points of a pointed passage or dictionary, for the tools that write code page
// 862, which has no points: where they stand in the file, and the text without them.

#include <cstddef>
#include <string>
#include <string_view>

#include "passage/TextEncoding.h"

namespace zorvin {

struct PointsFound {
    std::size_t count = 0;
    // Where the first point stands: line from 1, column from 1 in characters of the line.
    int line = 0;
    int column = 0;
    char32_t first = 0;
};

// The points of a file's bytes read in encoding (none in code page 862).
PointsFound findPoints(std::string_view bytes, TextEncoding encoding);

// A visual text (the program's stored form) without the points its letters carry; dropped
// receives how many there were.
std::string withoutPoints(std::string_view visual, std::size_t& dropped);

}  // namespace zorvin
