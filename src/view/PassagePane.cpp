#include "view/PassagePane.h"

#include <string>
#include <string_view>

#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

// Position of the line's last "[]" when no "[" stands right of it: the line then begins
// inside a gap region opened on an earlier line. 0 otherwise.
int closerPosition(std::string_view line) {
    const int pos = lastPosOf(line, kGapCloser);
    if (pos == 0) {
        return 0;
    }
    const std::string_view right = line.substr(static_cast<std::size_t>(pos));
    return right.find('[') == std::string_view::npos ? pos : 0;
}

// Draws the stored line on pane row `row`, from its last character down to position low.
// marked carries the open gap region from line to line; closerPos > 0 marks everything right
// of that closer. Characters beyond the pane's width are passed over, so a long line is cut
// at the pane's left edge while its markers still count.
void drawLine(Screen& screen, std::string_view line, int low, int row, int closerPos, bool& marked,
              Attr normalAttr, Attr markAttr) {
    const int maxCols = layoutFor(screen.width()).paneRoom;
    int col = 1;
    walkMarked(
        line, Markup::Passage,
        [&](const MarkedPiece& piece) {
            if (piece.kind == MarkedPiece::Kind::Tag || piece.kind == MarkedPiece::Kind::Closer) {
                marked = piece.kind == MarkedPiece::Kind::Tag;
            } else if (piece.kind == MarkedPiece::Kind::Char) {
                const bool mark = (closerPos > 0 && piece.pos > closerPos) || marked;
                if (col <= maxCols) {
                    screen.putCellRight(col, row, piece.ch, mark ? markAttr : normalAttr,
                                        piece.points);
                }
                ++col;
            }
        },
        low);
}

}  // namespace

void drawPassagePane(Screen& screen, const Passage& passage, ExerciseState& ex,
                     const PaneCorners& panes, Attr normalAttr, Attr markAttr) {
    screen.setWindow(cornerCol(panes.textPaneTL), cornerRow(panes.textPaneTL),
                     cornerCol(panes.textPaneBR), cornerRow(panes.textPaneBR));
    const int height = screen.windowHeight();
    const std::string tag = gapTag(ex.currentGap);
    bool marked = false;

    for (;;) {
        const std::string_view line = passage.line(ex.currentLine);
        const int tagPos = posOf(line, tag);
        if (tagPos > 0) {
            // The current gap's line, up to its tag; currentLine stays on it, so the next
            // drawing starts again from its right end.
            if (contains(line, kSectionEnd)) {
                return;
            }
            const int stop = tagPos + static_cast<int>(tag.size());
            if (static_cast<int>(line.size()) < stop) {
                return;
            }
            drawLine(screen, line, stop, ex.paneRow, 0, marked, normalAttr, markAttr);
            return;
        }
        if (contains(line, kSectionEnd)) {
            return;
        }
        drawLine(screen, line, 1, ex.paneRow, closerPosition(line), marked, normalAttr, markAttr);
        ++ex.currentLine;
        if (ex.currentLine > passage.lineCount) {
            return;
        }
        ++ex.paneRow;
        if (ex.paneRow > height) {
            ex.paneRow = height;
            screen.gotoXY(1, 1);
            screen.currentAttr = normalAttr;
            screen.deleteLine();
        }
    }
}

bool lineStartsMarked(const Passage& passage, int n) {
    // The last tag or closer before the line in reading order: the leftmost one of the
    // nearest earlier line that has any.
    for (int m = n - 1; m >= 1; --m) {
        auto found = MarkedPiece::Kind::Char;  // none yet
        walkMarked(passage.line(m), Markup::Passage, [&](const MarkedPiece& piece) {
            if (piece.kind == MarkedPiece::Kind::Tag || piece.kind == MarkedPiece::Kind::Closer) {
                found = piece.kind;
            }
        });
        if (found != MarkedPiece::Kind::Char) {
            return found == MarkedPiece::Kind::Tag;
        }
    }
    return false;
}

}  // namespace zorvin
