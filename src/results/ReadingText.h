#pragma once
// Texts of the passage model (code page 862, stored in the screen's visual order, with the line
// writer's marks) as a person reads them: UTF-8 in reading order, marks removed. For the
// results file and the report, which are read outside the program.

#include <string>
#include <string_view>

namespace zorvin {

std::string readingText(std::string_view stored);

// A run of characters as they stand on the screen (code page 862, left to right, no marks)
// in reading order, for the screen's meaning.
std::string shownInReadingOrder(std::string_view shown);

}  // namespace zorvin
