/*
 * Builds gap tags and measures marked texts by counting the characters walkMarked hands out;
 * points add nothing to the width.
 */
#include "screen/MarkedText.h"

#include "screen/TextHelpers.h"

namespace zorvin {

std::string gapTag(int n) {
    return "[" + numberText(n) + "]";
}

int markedWidth(std::string_view text, Markup markup) {
    int width = 0;
    walkMarked(text, markup, [&](const MarkedPiece& piece) {
        if (piece.kind == MarkedPiece::Kind::Char) {
            ++width;
        }
    });
    return width;
}

}  // namespace zorvin
