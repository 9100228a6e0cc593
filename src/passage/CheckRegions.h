#pragma once
// Gap regions shaped unlike the words a gap is about, as a forgotten "[]" leaves them: a region
// that runs on past the next gap's tag or to the end of the text and takes in a dictionary word
// (its words stay hidden until the gap is answered, so a pupil working on the gap cannot look
// the word up), or one that runs over more lines than the passage pane has rows.

#include <vector>

#include "passage/PassageParser.h"

namespace zorvin {

void regionWarnings(const Passage& passage, std::vector<PassageNote>& notes);

}  // namespace zorvin
