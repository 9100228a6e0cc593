#pragma once
// A program with a passage filled in directly, a pane whose rows are told apart by their
// fill, and a platform that records the screen at every key read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/Program.h"
#include "opening/TempDir.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {

// The 25 visible rows, character and attribute of every cell.
struct Snapshot {
    int width = 0;
    std::vector<std::uint8_t> cells;
    bool operator==(const Snapshot&) const = default;

    std::uint8_t charAt(int col, int row) const { return cells[index(col, row)]; }
    Attr attrAt(int col, int row) const { return cells[index(col, row) + 1]; }
    std::string text(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) {
            out.push_back(static_cast<char>(charAt(c, row)));
        }
        return out;
    }

  private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(((row - 1) * width + col - 1) * 2);
    }
};

inline Snapshot snapshotOf(const Screen& s) {
    Snapshot shot;
    shot.width = s.width();
    for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= s.width(); ++c) {
            shot.cells.push_back(s.charAt(c, r));
            shot.cells.push_back(s.attrAt(c, r));
        }
    }
    return shot;
}

class CapturingPlatform : public FakePlatform {
  public:
    int readKey() override {
        if (screen_ != nullptr) {
            shots.push_back(snapshotOf(*screen_));
        }
        if (beforeKey) {
            beforeKey();
        }
        return FakePlatform::readKey();
    }
    std::vector<Snapshot> shots;
    std::function<void()> beforeKey;
};

struct DictionaryFixture : ::testing::Test {
    CapturingPlatform platform;
    Program program{platform};
    TempDir dir;

    // Screen of the given width with the exercise panes, and a passage of these stored lines
    // (line 1 first; the title is line 0). Markers are recorded as the loader records them.
    void usePassage(int width, const std::vector<std::string>& lines,
                    const std::string& passageName = "STORY.TXT") {
        program.screen.setTextMode(width);
        program.panes.textPaneTL = cornerXY(2, 3);
        program.panes.textPaneBR = cornerXY(width - 1, 15);
        program.panes.questionPaneTL = cornerXY(2, 18);
        program.panes.questionPaneBR = cornerXY(width - 1, 23);
        Passage& p = program.chosen.passage;
        p = Passage{};
        p.screenWidth = width;
        p.passageLines[0] = newHeapText("TITLE");
        int k = 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            p.passageLines[static_cast<std::size_t>(n)] = newHeapText(lines[i]);
            const std::string& line = *p.passageLines[static_cast<std::size_t>(n)];
            for (int pos = static_cast<int>(line.size()); pos >= 1; --pos) {
                if (line[static_cast<std::size_t>(pos - 1)] == '}') {
                    p.dictMarkers[static_cast<std::size_t>(k++)] = DictMarker{pos, n};
                }
            }
        }
        p.lineCount = static_cast<int>(lines.size());
        p.dictMarkers[static_cast<std::size_t>(k)] = DictMarker{0, 0};
        p.markerCount = k - 1;
        program.chosen.catalogue.passageCount = 1;
        program.chosen.catalogue.passagePaths[1] = newHeapText(dir.file(passageName));
        program.chosen.selectedPassage = 1;
    }

    // The exercise state with the pane as the exercise left it; every pane row is filled
    // with a letter of its own (row 1 'A', row 2 'B', ...) so that scrolling shows.
    void showPane(int currentLine, int paneRow, int currentGap) {
        program.exercise.currentLine = currentLine;
        program.exercise.paneRow = paneRow;
        program.exercise.currentGap = currentGap;
        Screen& s = program.screen;
        for (int r = 3; r <= 15; ++r) {
            for (int c = 2; c < s.width(); ++c) {
                s.setCell(c, r, static_cast<std::uint8_t>('A' + r - 3), 0x1F);
            }
        }
    }

    void writeDictionary(const std::string& bytes, const std::string& name = "STORY.MIL") {
        dir.write(name, bytes);
    }

    const Screen& screen() const { return program.screen; }
    // Screen column of the k-th drawn character (from 1, counted from the right) of a pane row.
    int paneCol(int k) const { return screen().width() - 3 - k; }
    // Screen row of pane row r.
    static int paneScreenRow(int r) { return r + 2; }
};

}  // namespace zorvin::test
