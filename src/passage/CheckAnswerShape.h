#pragma once
// Where the answers and feedback texts of a gap are not shaped as the answer windows show them:
// rows of an answer that its two-row window draws over each other, a line read as a row of an
// answer that looks like a feedback text whose "!" was forgotten, and a feedback text for the
// right answer, which the drill never shows (it praises the pupil instead).

#include <string>
#include <vector>

#include "passage/PassageParser.h"

namespace zorvin {

// fileLines: the passage file's lines as the reader reads them (visual order, at most 80
// characters, without leading blanks), line n at index n - 1.
void answerShapeWarnings(const Passage& passage, const PassageSources& sources,
                         const std::vector<std::string>& fileLines,
                         std::vector<PassageNote>& notes);

}  // namespace zorvin
