#pragma once
// Texts of the passage model (code page 862, stored in the screen's visual order, with the line
// writer's marks) as a person reads them: UTF-8 in reading order, marks removed. For the
// results file and the report, which are read outside the program.

#include <string>
#include <string_view>

namespace zorvin {

std::string readingText(std::string_view stored);

}  // namespace zorvin
