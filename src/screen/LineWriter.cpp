#include "screen/LineWriter.h"

#include "screen/MarkedText.h"

namespace zorvin {

namespace {

// Writes one part (no "#") from its last character to its first. Cells that would fall outside
// the current window's columns are left out, so a long text is cut at the window's edge.
void writePart(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    const int left = screen.windowLeft();
    const int right = screen.windowRight();
    Attr current = attr;
    int k = 0;
    walkMarked(text, Markup::Writer, [&](const MarkedPiece& piece) {
        switch (piece.kind) {
            case MarkedPiece::Kind::Emphasis:
                current = kEmphasisAttr;
                return;
            case MarkedPiece::Kind::Plain:
                current = attr;
                return;
            case MarkedPiece::Kind::Char: {
                const int screenCol = right - (col + k) - 2;
                if (screenCol >= left && screenCol <= right) {
                    screen.putCellRight(col + k, row, piece.ch, current, piece.points);
                }
                ++k;
                return;
            }
            default:
                return;
        }
    });
}

// The part after the last "#" goes on the given row; every part before it goes on the row
// under the cursor, drawn from the rightmost part to the first, so that the first one ends on
// top. Done in a loop, so that a text full of "#" cannot run the stack out.
void writeSplit(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    constexpr auto npos = std::string_view::npos;
    auto hash = text.rfind('#');
    writePart(screen, col, row, hash == npos ? text : text.substr(hash + 1), attr);
    while (hash != npos) {
        const std::string_view before = text.substr(0, hash);
        hash = before.rfind('#');
        writePart(screen, col, screen.whereY() + 1, hash == npos ? before : before.substr(hash + 1),
                  attr);
    }
}

}  // namespace

void writeMarkedRight(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    writeSplit(screen, col, row, text, attr);
}

void writeCentered(Screen& screen, int row, std::string_view text, Attr attr) {
    const int span = (screen.windowBottomRight & 0xFF) - (screen.windowTopLeft & 0xFF);
    // Every stored character counts, the marks included; a letter's points do not.
    const int col = (span - static_cast<int>(charCount(text))) / 2;
    writeMarkedRight(screen, col, row, text, attr);
}

}  // namespace zorvin
