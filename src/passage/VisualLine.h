#pragma once
// One line between reading order (how an editor holds Hebrew) and visual order (how the screen
// and the code page 862 files hold it), with the markup kept whole.
//
// The markup is taken out of the line first, and only the text is ordered by the bidirectional
// algorithm (base direction right to left), so numbers, Latin words and punctuation stand as
// they would without it. Then every mark is put back at the edge of the text it marks, as the
// line writer and the passage pane read it from right to left on the screen: a mark that opens
// ("[N]", "{N", "~", an answer label "N.") at the right edge of its text, a mark that closes
// ("[]", "}", "|", "#", "^^^") at its left edge. A mark's text runs to its partner on the same
// line, or else to the end of the line (opening marks) or from its start (closing marks). Where
// that text does not stand in one piece on the screen (a mark inside a left-to-right run), the
// line cannot show as it reads, and a note says so.

#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

enum class MarkStyle {
    // Passages, dictionaries, the help text: [N] [] {N } ~ | # ^^^ and labels 1. 2. 3.
    Passage,
    // The opening text: each of ~ @ # $ ^ & * | opens a colour and the next one of it closes it.
    Opening,
};

struct LineNote {
    int column = 0;  // from 1, in characters of the reading-order line
    std::string message;
    bool unusable = false;  // the line cannot be shown at all (a character without a form)
};

// The code page 862 visual form of line (Unicode, reading order). Characters that the screen
// cannot show become "?" and are noted.
std::string toVisualLine(std::u32string_view line, MarkStyle style, std::vector<LineNote>& notes);

// The reading-order form of a code page 862 visual line, such that toVisualLine gives the line
// back exactly. Where plain reading order cannot do that, the line is wrapped in a
// right-to-left override (U+202E ... U+202C), which editors show as it stands.
std::u32string toReadingLine(std::string_view line, MarkStyle style);

}  // namespace zorvin
