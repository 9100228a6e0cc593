#pragma once
// The Unicode bidirectional algorithm for one line of right-to-left text. This is the only
// door to GNU FriBidi: nothing else in the program includes its headers. Built without the
// library, Bidi.cpp throws FatalError, and reading-order files cannot be read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

struct BidiLine {
    // The characters as they stand on the screen from left to right, mirrored where they stand
    // in right-to-left text; directional formatting characters (marks, embeddings, isolates)
    // are left out, as they take no place on the screen.
    std::u32string shown;
    // For each character of shown, its index in the logical text.
    std::vector<std::size_t> logicalIndex;
    // For each character of the logical text, its resolved embedding level (odd: right to
    // left).
    std::vector<int> levels;
};

// Orders text, given in reading (logical) order, for the screen, the paragraph's base
// direction being right to left.
BidiLine orderRightToLeft(std::u32string_view text);

// The mirror image of c where the algorithm mirrors it ("(" and ")"), otherwise c.
char32_t mirroredChar(char32_t c);

}  // namespace zorvin
