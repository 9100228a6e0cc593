#include "dictionary/Picker.h"

#include <string>
#include <string_view>

#include "model/Program.h"
#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin {

namespace {

std::string currentTag(const Program& program) {
    return gapTag(program.exercise.currentGap);
}

void setTextPane(Program& program) {
    const PaneCorners& p = program.panes;
    program.screen.setWindow(cornerCol(p.textPaneTL), cornerRow(p.textPaneTL),
                             cornerCol(p.textPaneBR), cornerRow(p.textPaneBR));
}

int paneHeight(const Program& program) {
    return cornerRow(program.panes.textPaneBR) - cornerRow(program.panes.textPaneTL) + 1;
}

// Moves the cursor to the pane's top row, where insert and delete act on the whole pane.
void toPaneTop(Screen& screen) {
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
}

}  // namespace

int firstMarkerInView(const Program& program, const DictionaryState& state) {
    int count = 1;
    for (int n = 1; n <= state.viewTop - 1; ++n) {
        for (char c : program.passage.line(n)) {
            if (c == '}') {
                ++count;
            }
        }
    }
    return count;
}

DictMarker pickedEntry(const Program& program, const DictionaryState& state) {
    if (state.pickedMarker < 1 || state.pickedMarker > kMaxMarkers + 1) {
        return DictMarker{0, 1};
    }
    return program.passage.dictMarkers[static_cast<std::size_t>(state.pickedMarker)];
}

void pickerScrollUp(Program& program, DictionaryState& state) {
    Screen& screen = program.screen;
    setTextPane(program);
    const int line = pickedEntry(program, state).line;
    while (line >= 1 && line <= state.viewTop) {
        toPaneTop(screen);
        screen.insertLine();
        writeMarkedRight(screen, 1, 1, prepareMarkedLine(program, state.viewTop - 1), kPaneAttr);
        --state.viewTop;
        --state.viewBottom;
    }
}

void pickerScrollDown(Program& program, DictionaryState& state) {
    Screen& screen = program.screen;
    const ExerciseState& ex = program.exercise;
    setTextPane(program);
    const std::string tag = currentTag(program);
    const int line = pickedEntry(program, state).line;
    while (ex.currentLine > state.viewBottom && line >= state.viewBottom) {
        const int n = state.viewBottom + 1;
        // The text section's end line is never shown, also when the review opens the whole
        // text to the pick and the pick is on the line before it.
        if (contains(program.passage.line(n), kSectionEnd)) {
            break;
        }
        toPaneTop(screen);
        screen.deleteLine();
        std::string text;
        if (n == ex.currentLine) {
            // Nothing beyond the current gap is shown.
            const std::string_view whole = program.passage.line(n);
            const int tagPos = posOf(whole, tag);
            const std::string_view part =
                tagPos > 0 ? whole.substr(static_cast<std::size_t>(tagPos - 1)) : whole;
            text = prepareMarkedText(program, cut(part, bytesOfChars(part, kMaxModelText)), n);
        } else {
            text = prepareMarkedLine(program, n);
        }
        writeMarkedRight(screen, 1, ex.paneRow, text, kPaneAttr);
        ++state.viewTop;
        ++state.viewBottom;
    }
    const DictMarker picked = pickedEntry(program, state);
    const int tagPos = posOf(program.passage.line(ex.currentLine), tag);
    if (picked.line > ex.currentLine || (picked.line == ex.currentLine && picked.column < tagPos)) {
        --state.pickedMarker;
    }
}

bool showMarkedWord(Program& program, DictionaryState& state, Attr attr) {
    Screen& screen = program.screen;
    setTextPane(program);
    if (pickedEntry(program, state).line < state.viewTop) {
        pickerScrollUp(program, state);
    }
    if (pickedEntry(program, state).line >= state.viewBottom) {
        pickerScrollDown(program, state);
    }
    if (pickedEntry(program, state).line < state.viewTop) {
        pickerScrollUp(program, state);
    }
    setTextPane(program);
    const DictMarker picked = pickedEntry(program, state);
    const int row = picked.line - state.viewTop + 1;
    if (row < 1 || row > paneHeight(program)) {
        return false;
    }
    const std::string_view text = program.passage.line(picked.line);
    const int tagPos = posOf(text, currentTag(program));
    const int stop = tagPos > 0 ? tagPos : 1;
    // Cells left of the pane's first column are never written: a longer line is cut there.
    const int lastCol = screen.windowWidth() - 3;
    int col = 1;
    bool marked = false;
    bool inWord = false;
    bool painted = false;
    walkMarked(
        text, Markup::Passage,
        [&](const MarkedPiece& piece) {
            switch (piece.kind) {
                case MarkedPiece::Kind::WordEnd:
                    inWord = inWord || piece.pos == picked.column;
                    return;
                case MarkedPiece::Kind::WordStart:
                    inWord = false;
                    return;
                case MarkedPiece::Kind::Tag:
                case MarkedPiece::Kind::Closer:
                    marked = piece.kind == MarkedPiece::Kind::Tag;
                    return;
                case MarkedPiece::Kind::Char:
                    if (col <= lastCol) {
                        screen.putCellRight(col, row, piece.ch, marked ? kGapAttr : kPaneAttr,
                                            piece.points);
                        if (inWord && attr != 0) {
                            screen.putCellRight(col, row, piece.ch, attr, piece.points);
                            painted = true;
                        }
                    }
                    ++col;
                    return;
                default:
                    return;
            }
        },
        stop);
    return painted;
}

void pickPreviousWord(Program& program, DictionaryState& state) {
    showMarkedWord(program, state, 0);
    if (state.pickedMarker > 1) {
        --state.pickedMarker;
    }
    showMarkedWord(program, state, kPickAttr);
}

void pickNextWord(Program& program, DictionaryState& state) {
    showMarkedWord(program, state, 0);
    if (state.pickedMarker < program.passage.markerCount) {
        ++state.pickedMarker;
    }
    showMarkedWord(program, state, kPickAttr);
}

}  // namespace zorvin
