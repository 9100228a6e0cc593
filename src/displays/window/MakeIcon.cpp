// Writes the program's icon as a PNG file, for the desktop menu: zorvin_icon OUTPUT.

#include <iostream>

#include "displays/window/PngFile.h"
#include "displays/window/WindowIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zorvin_icon OUTPUT.png\n";
        return 2;
    }
    constexpr int kSize = 64;
    const std::string why = zorvin::writePng(argv[1], zorvin::iconRgba(kSize), kSize, kSize);
    if (!why.empty()) {
        std::cerr << "zorvin_icon: " << argv[1] << ": " << why << "\n";
        return 1;
    }
    return 0;
}
