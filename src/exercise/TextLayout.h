#pragma once
// Laying out texts that may be wider than the room a screen width leaves them: rows broken at
// blanks, in reading order, and put back together as the line writer's "#" form.

#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

// Splits a text without "#" into rows of at most room drawn cells, in reading order: the first
// row holds the text's stored end (where a Hebrew line is read from). Rows break at blanks; a
// word wider than room is broken inside. An emphasis run ("~" ... "|") that goes on into the
// next row goes on in its colour there. At most maxRows rows: the last one takes the rest.
std::vector<std::string> wrapPart(std::string_view part, int room, int maxRows);

// The rows of a "#" text in the order the line writer shows its parts (the part after the last
// "#" first), each part wrapped to room; at most maxRows, the last taking the rest.
std::vector<std::string> wrapMarked(std::string_view text, int room, int maxRows);

// Rows in reading order back into one "#" text: the first row after the last "#".
std::string stackRows(const std::vector<std::string>& rows);

}  // namespace zorvin
