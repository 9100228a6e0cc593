#pragma once
// A program with an empty passage pane in 40 or 80 columns, and readers for its rows.

#include <string>

#include "exercise/PassageFixture.h"
#include "model/Program.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {

struct PaneFixture {
    explicit PaneFixture(int width = 80) : program(fake) { setWidth(width); }

    void setWidth(int width) {
        program.screen.setTextMode(width);
        program.panes.textPaneTL = cornerXY(2, 3);
        program.panes.textPaneBR = cornerXY(width - 1, 15);
        program.panes.questionPaneTL = cornerXY(2, 18);
        program.panes.questionPaneBR = cornerXY(width - 1, 23);
    }
    // Pane rows count from 1 (screen row 3).
    std::string text(int paneRow, int from, int to) const {
        return rowText(program.screen, paneRow + 2, from, to);
    }
    // The n cells that end on the pane's rightmost drawn column (screen column width - 4).
    std::string right(int paneRow, int n) const {
        const int end = program.screen.width() - 4;
        return text(paneRow, end - n + 1, end);
    }
    // Attributes of the same cells: N for 1Fh, M for 1Ch, '.' for anything else.
    std::string rightAttrs(int paneRow, int n) const {
        const int end = program.screen.width() - 4;
        std::string out;
        for (int c = end - n + 1; c <= end; ++c) {
            const Attr a = program.screen.attrAt(c, paneRow + 2);
            out.push_back(a == 0x1F ? 'N' : a == 0x1C ? 'M' : '.');
        }
        return out;
    }
    // Every cell of the pane, characters and attributes.
    std::string paneCells() const {
        std::string out;
        for (int r = 3; r <= 15; ++r) {
            for (int c = 2; c <= program.screen.width() - 1; ++c) {
                out.push_back(static_cast<char>(program.screen.charAt(c, r)));
                out.push_back(static_cast<char>(program.screen.attrAt(c, r)));
            }
        }
        return out;
    }
    void start(int gap, int line = 1, int row = 1) {
        program.exercise.currentGap = gap;
        program.exercise.currentLine = line;
        program.exercise.paneRow = row;
    }

    FakePlatform fake;
    Program program;
};

}  // namespace zorvin::test
