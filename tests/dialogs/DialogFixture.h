#pragma once
// A screen over the fake platform for the dialog tests: filled with a pattern so that every
// cell a dialog draws shows against the cells it must leave alone, and photographed at every
// key read, so that a test sees the dialog as the pupil saw it while it waited.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/Console.h"
#include "screen/Screen.h"
#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {

// The 25 visible rows of a screen, cell by cell.
struct Picture {
    int width = 80;
    std::vector<std::pair<std::uint8_t, Attr>> cells;

    static Picture of(const Screen& s) {
        Picture p;
        p.width = s.width();
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= s.width(); ++c) {
                p.cells.emplace_back(s.charAt(c, r), s.attrAt(c, r));
            }
        }
        return p;
    }
    std::uint8_t ch(int col, int row) const { return at(col, row).first; }
    Attr attr(int col, int row) const { return at(col, row).second; }
    std::string text(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) {
            out.push_back(static_cast<char>(ch(c, row)));
        }
        return out;
    }
    bool sameRow(const Picture& o, int row, int oRow) const {
        for (int c = 1; c <= width; ++c) {
            if (at(c, row) != o.at(c, oRow)) {
                return false;
            }
        }
        return true;
    }
    bool operator==(const Picture&) const = default;

  private:
    const std::pair<std::uint8_t, Attr>& at(int col, int row) const {
        return cells.at(static_cast<std::size_t>((row - 1) * width + col - 1));
    }
};

class PhotoPlatform : public FakePlatform {
  public:
    int readKey() override {
        photos.push_back(Picture::of(*screen_));
        return FakePlatform::readKey();
    }
    std::vector<Picture> photos;
};

inline std::uint8_t patternChar(int col, int row) {
    return static_cast<std::uint8_t>('a' + (col * 7 + row * 3) % 26);
}
inline Attr patternAttr(int col, int row) {
    return static_cast<Attr>(0x20 + (col + row) % 8);
}

class DialogTest : public ::testing::Test {
  protected:
    DialogTest() {
        platform.attach(screen);
        useMode(80);
    }

    void useMode(int columns) {
        screen.setTextMode(columns);
        for (int r = 1; r <= Screen::kRows; ++r) {
            for (int c = 1; c <= screen.width(); ++c) {
                screen.setCell(c, r, patternChar(c, r), patternAttr(c, r));
            }
        }
        before = Picture::of(screen);
    }

    // The screen as it stood at the n-th key read (from 0).
    const Picture& atKey(std::size_t n) const { return platform.photos.at(n); }

    PhotoPlatform platform;
    Screen screen;
    Console console{screen, platform};
    Picture before;
};

inline constexpr std::uint8_t kTopLeft = 201;
inline constexpr std::uint8_t kTopRight = 187;
inline constexpr std::uint8_t kBottomLeft = 200;
inline constexpr std::uint8_t kBottomRight = 188;
inline constexpr std::uint8_t kHorizontal = 205;
inline constexpr std::uint8_t kVertical = 186;

}  // namespace zorvin::test
