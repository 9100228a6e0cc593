#include "view/PassagePane.h"

#include <string>
#include <string_view>

#include "model/Program.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::string_view kSectionEnd = "^^^";

// What one step of the walk over a stored line met.
enum class Met { Drawn, Tag, Closer, Hidden };

// Walks a stored line from its last character down to position low (1-based), as the pane
// reads it: the markers of gaps and dictionary words are passed over, every other character
// is handed to onChar(position, character). onMarker(position, isTag) hears every "]" with its
// digits, so the caller can follow which gap regions are open.
template <typename OnChar, typename OnMarker>
void walkLine(std::string_view line, int low, OnChar onChar, OnMarker onMarker) {
    int i = static_cast<int>(line.size());
    while (i >= low && i >= 1) {
        const char c = line[static_cast<std::size_t>(i - 1)];
        if (c == '}') {
            --i;
            while (i >= 1 && isDigit(line[static_cast<std::size_t>(i - 1)])) {
                --i;
            }
        } else if (c == ']') {
            const int at = i;
            --i;
            int digits = 0;
            while (i >= 1 && isDigit(line[static_cast<std::size_t>(i - 1)])) {
                --i;
                ++digits;
            }
            if (i >= 1) {
                --i;  // the "[" (or whatever stands there)
            }
            onMarker(at, digits > 0);
        } else if (c == '{') {
            --i;
        } else {
            onChar(i, static_cast<std::uint8_t>(c));
            --i;
        }
    }
}

// Position of the line's last "[]" when no "[" stands right of it: the line then begins
// inside a gap region opened on an earlier line. 0 otherwise.
int closerPosition(std::string_view line) {
    const int pos = lastPos("[]", line);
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
    const int maxCols = screen.width() - 5;
    int col = 1;
    walkLine(
        line, low,
        [&](int pos, std::uint8_t ch) {
            const bool mark = (closerPos > 0 && pos > closerPos) || marked;
            if (col <= maxCols) {
                screen.putCellRight(col, row, ch, mark ? markAttr : normalAttr);
            }
            ++col;
        },
        [&](int, bool isTag) { marked = isTag; });
}

}  // namespace

void drawPassagePane(Program& program, Attr normalAttr, Attr markAttr) {
    Screen& screen = program.screen;
    ExerciseState& ex = program.exercise;
    const Passage& passage = program.passage;
    const PaneCorners& panes = program.panes;
    screen.setWindow(cornerCol(panes.textPaneTL), cornerRow(panes.textPaneTL),
                     cornerCol(panes.textPaneBR), cornerRow(panes.textPaneBR));
    const int height = screen.windowHeight();
    const std::string tag = "[" + numberText(ex.currentGap) + "]";
    bool marked = false;

    for (;;) {
        const std::string_view line = passage.line(ex.currentLine);
        const int tagPos = firstPos(tag, line);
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

bool lineStartsMarked(const Program& program, int n) {
    // The last tag or closer before the line in reading order: the leftmost one of the
    // nearest earlier line that has any.
    for (int m = n - 1; m >= 1; --m) {
        int found = 0;  // 0 none, 1 tag, 2 closer
        walkLine(
            program.passage.line(m), 1, [](int, std::uint8_t) {},
            [&](int, bool isTag) { found = isTag ? 1 : 2; });
        if (found != 0) {
            return found == 1;
        }
    }
    return false;
}

}  // namespace zorvin
