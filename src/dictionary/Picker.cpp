/*
 * Picks a dictionary word in the passage pane: the pane is scrolled until the word's line shows,
 * that line is repainted and the word gets a highlight. DictionaryState holds the shared position:
 * viewTop and viewBottom name the lines on screen, pickedMarker the word. Both scrollers move the
 * two ends together, one line at a time, so they keep matching the pane. The pick functions call
 * showMarkedWord before and after changing pickedMarker, and it scrolls as needed. A pick beyond
 * the current gap is stepped back.
 */
#include "dictionary/Picker.h"

#include <string>
#include <string_view>

#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "view/PassagePane.h"
#include "view/Scrolling.h"

namespace zorvin {

namespace {

std::string currentTag(const ExerciseState& ex) {
    return gapTag(ex.currentGap);
}

void setTextPane(Screen& screen, const PaneCorners& p) {
    screen.setWindow(cornerCol(p.textPaneTL), cornerRow(p.textPaneTL), cornerCol(p.textPaneBR),
                     cornerRow(p.textPaneBR));
}

int paneHeight(const PaneCorners& panes) {
    return cornerRow(panes.textPaneBR) - cornerRow(panes.textPaneTL) + 1;
}

// Moves the cursor to the pane's top row, where insert and delete act on the whole pane.
void toPaneTop(Screen& screen) {
    screen.gotoXY(1, 1);
    screen.currentAttr = kPaneAttr;
}

}  // namespace

int firstMarkerInView(const Passage& passage, const DictionaryState& state) {
    int count = 1;
    for (int n = 1; n <= state.viewTop - 1; ++n) {
        for (char c : passage.line(n)) {
            if (c == '}') {
                ++count;
            }
        }
    }
    return count;
}

DictMarker pickedEntry(const Passage& passage, const DictionaryState& state) {
    // One past kMaxMarkers is still a valid index, for the end entry. Index 0 can arise when
    // pickerScrollDown steps back from marker 1.
    if (state.pickedMarker < 1 || state.pickedMarker > kMaxMarkers + 1) {
        return DictMarker{0, 1};
    }
    return passage.dictMarkers[static_cast<std::size_t>(state.pickedMarker)];
}

void pickerScrollUp(Screen& screen, const Passage& passage, const ExerciseState& ex,
                    const PaneCorners& panes, DictionaryState& state) {
    setTextPane(screen, panes);
    const int line = pickedEntry(passage, state).line;
    while (line >= 1 && line <= state.viewTop) {
        toPaneTop(screen);
        screen.insertLine();
        writeMarkedRight(screen, 1, 1, prepareMarkedLine(passage, ex, state.viewTop - 1),
                         kPaneAttr);
        --state.viewTop;
        --state.viewBottom;
    }
}

void pickerScrollDown(Screen& screen, const Passage& passage, const ExerciseState& ex,
                      const PaneCorners& panes, DictionaryState& state) {
    setTextPane(screen, panes);
    const std::string tag = currentTag(ex);
    const int line = pickedEntry(passage, state).line;
    while (ex.currentLine > state.viewBottom && line >= state.viewBottom) {
        const int n = state.viewBottom + 1;
        // The text section's end line is never shown, also when the review opens the whole
        // text to the pick and the pick is on the line before it.
        if (contains(passage.line(n), kSectionEnd)) {
            break;
        }
        toPaneTop(screen);
        screen.deleteLine();
        std::string text;
        if (n == ex.currentLine) {
            // Nothing beyond the current gap is shown.
            const std::string_view whole = passage.line(n);
            // The text is stored in visual order, so what is read before the gap lies from the tag
            // to the end of the string.
            const int tagPos = posOf(whole, tag);
            const std::string_view part =
                tagPos > 0 ? whole.substr(static_cast<std::size_t>(tagPos - 1)) : whole;
            text = prepareMarkedText(passage, ex, cut(part, bytesOfChars(part, kMaxModelText)), n);
        } else {
            text = prepareMarkedLine(passage, ex, n);
        }
        // The view spans paneRow lines, so the new line belongs on that row, not on the pane's
        // last one.
        writeMarkedRight(screen, 1, ex.paneRow, text, kPaneAttr);
        ++state.viewTop;
        ++state.viewBottom;
    }
    const DictMarker picked = pickedEntry(passage, state);
    const int tagPos = posOf(passage.line(ex.currentLine), tag);
    // A smaller column is read later: with the gap's tag at 10, a marker at 4 lies beyond it. One
    // step back is enough after pickNextWord, which advances by one.
    if (picked.line > ex.currentLine || (picked.line == ex.currentLine && picked.column < tagPos)) {
        --state.pickedMarker;
    }
}

// With attr 0 the line is repainted without a highlight and the result is false. True means at
// least one cell of the word was painted.
bool showMarkedWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                    const PaneCorners& panes, DictionaryState& state, Attr attr) {
    setTextPane(screen, panes);
    if (pickedEntry(passage, state).line < state.viewTop) {
        pickerScrollUp(screen, passage, ex, panes, state);
    }
    if (pickedEntry(passage, state).line >= state.viewBottom) {
        pickerScrollDown(screen, passage, ex, panes, state);
    }
    // The step back in pickerScrollDown can land on a marker above the view.
    if (pickedEntry(passage, state).line < state.viewTop) {
        pickerScrollUp(screen, passage, ex, panes, state);
    }
    setTextPane(screen, panes);
    const DictMarker picked = pickedEntry(passage, state);
    const int row = picked.line - state.viewTop + 1;
    if (row < 1 || row > paneHeight(panes)) {
        return false;
    }
    const std::string_view text = passage.line(picked.line);
    const int tagPos = posOf(text, currentTag(ex));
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
                    // The walk meets a word's end marker before its letters, so the highlight
                    // starts here and lasts until WordStart.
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

void pickPreviousWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                      const PaneCorners& panes, DictionaryState& state) {
    // Wipes the old highlight while pickedMarker still names that word.
    showMarkedWord(screen, passage, ex, panes, state, 0);
    if (state.pickedMarker > 1) {
        --state.pickedMarker;
    }
    showMarkedWord(screen, passage, ex, panes, state, kPickAttr);
}

void pickNextWord(Screen& screen, const Passage& passage, const ExerciseState& ex,
                  const PaneCorners& panes, DictionaryState& state) {
    showMarkedWord(screen, passage, ex, panes, state, 0);
    if (state.pickedMarker < passage.markerCount) {
        ++state.pickedMarker;
    }
    showMarkedWord(screen, passage, ex, panes, state, kPickAttr);
}

}  // namespace zorvin
