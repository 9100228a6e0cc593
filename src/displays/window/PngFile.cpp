/*
 * Writes RGBA pixels through libpng's simplified API and makes the numbered file names for a
 * series of pictures.
 */
#include "displays/window/PngFile.h"

#include <png.h>

#include <cstring>

namespace zorvin {

std::string writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width,
                     int height) {
    // Widened before multiplying, so a large picture cannot overflow int; a longer buffer passes
    // and its excess is ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "no picture to write";
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows follow each other without padding.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        std::string why = image.message;
        png_image_free(&image);
        return why.empty() ? "cannot write the file" : why;
    }
    return {};
}

// Only the first "%" is considered; if no valid form follows it, the suffix is used: "a%x.png"
// with 2 gives "a%x-2.png".
std::string numberedPath(const std::string& pattern, int n) {
    const std::size_t at = pattern.find('%');
    if (at != std::string::npos && at + 1 < pattern.size()) {
        std::size_t end = at + 1;
        int digits = 0;
        if (pattern[end] == '0' && end + 1 < pattern.size()) {
            ++end;
        }
        if (pattern[end] >= '1' && pattern[end] <= '9') {
            digits = pattern[end] - '0';
            ++end;
        }
        if (end < pattern.size() && pattern[end] == 'd') {
            std::string number = std::to_string(n);
            // Pads but never cuts: "%03d" turns 7 into "007" and leaves 1234 whole.
            if (static_cast<int>(number.size()) < digits) {
                number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
            }
            return pattern.substr(0, at) + number + pattern.substr(end + 1);
        }
    }
    const std::string suffix = "-" + std::to_string(n);
    const std::string png = ".png";
    // A pattern that is nothing but ".png" has no stem, so it gets its number at the end.
    if (pattern.size() > png.size() &&
        pattern.compare(pattern.size() - png.size(), png.size(), png) == 0) {
        return pattern.substr(0, pattern.size() - png.size()) + suffix + png;
    }
    return pattern + suffix;
}

}  // namespace zorvin
