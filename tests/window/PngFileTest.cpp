// Pictures written as PNG: their names and their pixels.

#include "displays/window/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "window/PngRead.h"

namespace zorvin::test {
namespace {

// Checks how numberedPath builds a file name from a pattern and a number, and that pixels handed
// to writePng come back unchanged through readPng. writePng answers with a string: empty means the
// file was written, anything else is a failure, so the tests compare it with "".
TEST(PngFile, PicturesAreNumberedSoThatNoneOverwritesAnother) {
    struct Case {
        const char* pattern;
        int n;
        const char* path;
    };
    const Case cases[] = {
        {"shot-%d.png", 7, "shot-7.png"},
        {"shot-%03d.png", 7, "shot-007.png"},
        {"shot-%3d.png", 1234, "shot-1234.png"},
        {"dir/%d", 2, "dir/2"},
        {"shot.png", 3, "shot-3.png"},
        {"shot", 3, "shot-3"},
        {"100%.png", 1, "100%-1.png"},
        {"%s-%n.png", 1, "%s-%n-1.png"},  // no printf: anything but %d is a plain character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberedPath(c.pattern, c.n), c.path) << c.pattern;
    }
}

TEST(PngFile, WhatIsWrittenReadsBackPixelForPixel) {
    const int w = 5;
    const int h = 3;
    std::vector<std::uint8_t> rgba;
    // Neighbouring pixels differ and the sides are unequal, so swapped channels, rows or sides
    // would show: pixel 14 is 140, 241, 42, 255.
    for (int i = 0; i < w * h; ++i) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(i * 10), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 3), 255});
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("zorvin-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(writePng(path.string(), rgba, w, h), "");
    const PngPicture back = readPng(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, rgba);
}

TEST(PngFile, AFileThatCannotBeWrittenIsReported) {
    // Sixteen bytes are exactly 2x2 pixels, so the first call can fail only for its path; 3x3
    // would need 36 bytes.
    const std::vector<std::uint8_t> rgba(4 * 4, 0xFF);
    EXPECT_NE(writePng("/nonexistent/dir/x.png", rgba, 2, 2), "");
    EXPECT_NE(writePng("/tmp/never.png", rgba, 3, 3), "");  // fewer pixels than asked for
}

}  // namespace
}  // namespace zorvin::test
