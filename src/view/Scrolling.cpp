/*
 * Scrolls the passage pane row by row. A plain step shifts the window's rows and writes just the
 * line that comes in, prepared with its gap markers. currentLine is the passage line shown on row
 * paneRow, and the lines on the other rows follow from that pair. The window must be set first,
 * because the rows count within it.
 */
#include "view/Scrolling.h"

#include <string_view>

#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"

namespace zorvin {

namespace {

void setPaneWindow(Screen& screen, const PaneCorners& panes) {
    screen.setWindow(cornerCol(panes.textPaneTL), cornerRow(panes.textPaneTL),
                     cornerCol(panes.textPaneBR), cornerRow(panes.textPaneBR));
}

// One line up; false when line 1 is already on the top row.
bool stepUp(Screen& screen, const Passage& passage, ExerciseState& ex) {
    if (ex.paneRow >= ex.currentLine) {
        return false;
    }
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
    screen.insertLine();
    writeMarkedRight(screen, 1, 1, prepareMarkedLine(passage, ex, ex.currentLine - ex.paneRow),
                     kPaneAttr);
    --ex.currentLine;
    return true;
}

// One line down, never past the current gap's line nor onto the end line.
bool stepDown(Screen& screen, const Passage& passage, ExerciseState& ex, const PaneCorners& panes) {
    const std::string tag = gapTag(ex.currentGap);
    const std::string_view here = passage.line(ex.currentLine);
    if (contains(here, kSectionEnd) || contains(here, tag)) {
        return false;
    }
    if (ex.currentLine >= passage.lineCount) {
        return false;  // a text section without its end line: nothing lies below
    }
    const std::string_view next = passage.line(ex.currentLine + 1);
    if (contains(next, kSectionEnd)) {
        return false;
    }
    // The gap's line may show only up to its tag, so the pane drawing takes over: it repeats the
    // current line on its row, then moves currentLine to the gap's line. Scrolling ends there,
    // hence false.
    if (contains(next, tag)) {
        drawPassagePane(screen, passage, ex, panes, kPaneAttr, kGapAttr);
        return false;
    }
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
    screen.deleteLine();
    writeMarkedRight(screen, 1, ex.paneRow, prepareMarkedLine(passage, ex, ex.currentLine + 1),
                     kPaneAttr);
    // paneRow stays as it is, since the new line took the row that the shift had freed.
    ++ex.currentLine;
    return true;
}

}  // namespace

void scrollPassagePane(Screen& screen, const Passage& passage, ExerciseState& ex,
                       const PaneCorners& panes, int count, bool up) {
    setPaneWindow(screen, panes);
    for (int i = 0; i < count; ++i) {
        if (!(up ? stepUp(screen, passage, ex) : stepDown(screen, passage, ex, panes))) {
            return;
        }
    }
}

std::string prepareMarkedLine(const Passage& passage, const ExerciseState& ex, int n) {
    return prepareMarkedText(passage, ex, std::string(passage.line(n)), n);
}

std::string prepareMarkedText(const Passage& passage, const ExerciseState& ex, std::string text,
                              int n) {
    replaceAll(text, kGapCloser, "|");
    for (int j = 1; j <= ex.currentGap; ++j) {
        replaceAll(text, gapTag(j), "~");
    }
    if (lineStartsMarked(passage, n)) {
        // Lines are read from their last character down, so a marker at the end takes effect
        // before the rest of the line.
        text.push_back('~');
    }
    return cut(text, kMaxText);
}

}  // namespace zorvin
