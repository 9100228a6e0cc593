#include "view/Scrolling.h"

#include <string_view>

#include "model/Program.h"
#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"

namespace zorvin {

namespace {

void setPaneWindow(Program& program) {
    const PaneCorners& panes = program.panes;
    program.screen.setWindow(cornerCol(panes.textPaneTL), cornerRow(panes.textPaneTL),
                             cornerCol(panes.textPaneBR), cornerRow(panes.textPaneBR));
}

// One line up; false when line 1 is already on the top row.
bool stepUp(Program& program) {
    Screen& screen = program.screen;
    ExerciseState& ex = program.exercise;
    if (ex.paneRow >= ex.currentLine) {
        return false;
    }
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
    screen.insertLine();
    writeMarkedRight(screen, 1, 1, prepareMarkedLine(program, ex.currentLine - ex.paneRow),
                     kPaneAttr);
    --ex.currentLine;
    return true;
}

// One line down, never past the current gap's line nor onto the end line.
bool stepDown(Program& program) {
    Screen& screen = program.screen;
    ExerciseState& ex = program.exercise;
    const Passage& passage = program.passage;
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
    if (contains(next, tag)) {
        drawPassagePane(program, kPaneAttr, kGapAttr);
        return false;
    }
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
    screen.deleteLine();
    writeMarkedRight(screen, 1, ex.paneRow, prepareMarkedLine(program, ex.currentLine + 1),
                     kPaneAttr);
    ++ex.currentLine;
    return true;
}

}  // namespace

void scrollPassagePane(Program& program, int count, bool up) {
    setPaneWindow(program);
    for (int i = 0; i < count; ++i) {
        if (!(up ? stepUp(program) : stepDown(program))) {
            return;
        }
    }
}

std::string prepareMarkedLine(const Program& program, int n) {
    return prepareMarkedText(program, std::string(program.passage.line(n)), n);
}

std::string prepareMarkedText(const Program& program, std::string text, int n) {
    replaceAll(text, kGapCloser, "|");
    for (int j = 1; j <= program.exercise.currentGap; ++j) {
        replaceAll(text, gapTag(j), "~");
    }
    if (lineStartsMarked(program, n)) {
        text.push_back('~');
    }
    return cut(text, kMaxText);
}

}  // namespace zorvin
