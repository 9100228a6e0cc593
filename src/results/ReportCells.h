#pragma once
// The texts of the report's cells as a terminal shows them: record texts made harmless, times
// and durations in the report's forms, and the cells a text takes.

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvin {

// Texts of the records go to a terminal or a spreadsheet: control characters (which could
// move a terminal's cursor or change its state) and the controls of bidirectional text (which
// could turn the rest of a line around, "75%" showing as "%57") become U+FFFD, as do bytes that
// are not UTF-8.
std::string printable(std::string_view text);

// Cells printable(text) takes on a terminal: combining points (Hebrew vowel signs) take none.
int cellWidth(std::string_view text);

// "2026-12-22T09:30:05+02:00" as "2026-12-22 09:30"; any other text as it is.
std::string whenText(std::string_view iso);

// A time spent as "m:ss", or "h:mm:ss" from an hour on.
std::string durationText(std::int64_t ms);

}  // namespace zorvin
