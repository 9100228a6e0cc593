#pragma once
// A screen over the fake platform, filled with a pattern so that a test can tell every cell it
// drew from every cell it must have left alone. The platform records every animation frame:
// the frame's corners (read back from the window the frame left behind) and the four corner
// cells as they stood at that moment.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/Console.h"
#include "screen/Screen.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {

struct Frame {
    int x1, y1, x2, y2;
    // Corner cells at the time of the frame: top-left, top-right, bottom-left, bottom-right.
    std::uint8_t tl = 0, tr = 0, bl = 0, br = 0;
    bool operator==(const Frame& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Frame& f) {
    return os << "(" << f.x1 << "," << f.y1 << ")-(" << f.x2 << "," << f.y2 << ")";
}

class FrameRecorder : public FakePlatform {
  public:
    void frameDrawn() override {
        FakePlatform::frameDrawn();
        // After a frame the window is its inside and the cursor stands on its top-left corner.
        const auto inTl = static_cast<std::uint16_t>(screen_->windowTopLeft);
        const auto inBr = static_cast<std::uint16_t>(screen_->windowBottomRight + 0x0202);
        Frame f{inTl & 0xFF, inTl >> 8, inBr & 0xFF, inBr >> 8};
        f.tl = screen_->charAt(f.x1, f.y1);
        f.tr = screen_->charAt(f.x2, f.y1);
        f.bl = screen_->charAt(f.x1, f.y2);
        f.br = screen_->charAt(f.x2, f.y2);
        cursorAtFrame.push_back(screen_->cursorScreenCol() == f.x1 &&
                                screen_->cursorScreenRow() == f.y1);
        recorded.push_back(f);
    }
    std::vector<Frame> recorded;
    std::vector<bool> cursorAtFrame;
};

// Pattern cell of a screen position: never a blank, never a frame character.
inline std::uint8_t patternChar(int col, int row) {
    return static_cast<std::uint8_t>('a' + (col * 7 + row * 3) % 26);
}
inline Attr patternAttr(int col, int row) {
    return static_cast<Attr>(0x20 + (col + row) % 8);
}

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        platform.attach(screen);
        useMode(80);
    }

    void useMode(int columns) {
        console.setTextMode(columns);
        fillPattern();
    }

    void fillPattern() {
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= screen.width(); ++c) {
                screen.setCell(c, r, patternChar(c, r), patternAttr(c, r));
            }
        }
    }

    std::vector<std::uint8_t> buffer() const {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(Screen::bufferSize()));
        for (long i = 0; i < Screen::bufferSize(); ++i) {
            out[static_cast<std::size_t>(i)] = screen.byteAt(i);
        }
        return out;
    }

    bool untouched(int col, int row) const {
        return screen.charAt(col, row) == patternChar(col, row) &&
               screen.attrAt(col, row) == patternAttr(col, row);
    }

    // Screen positions (col, row) whose cell differs from the pattern.
    std::vector<std::pair<int, int>> changedCells() const {
        std::vector<std::pair<int, int>> out;
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= screen.width(); ++c) {
                if (!untouched(c, r)) {
                    out.emplace_back(c, r);
                }
            }
        }
        return out;
    }

    FrameRecorder platform;
    Screen screen;
    Console console{screen, platform};
};

}  // namespace zorvin::test
