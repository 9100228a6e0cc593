#pragma once
// Reading a PNG file back in tests, through libpng.

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/PictureCheck.h"

namespace zorvin::test {

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Picture picture() const { return {rgba, width, height}; }
};

// An empty picture when the file cannot be read as PNG.
inline PngPicture readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    PngPicture out;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

}  // namespace zorvin::test
