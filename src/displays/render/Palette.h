#pragma once
// The 16 colours of a PC text screen, as a VGA shows them.

#include <array>
#include <cstdint>

namespace zorvin::render {

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

// An attribute byte: foreground in the low four bits, background in the next three, and the
// top bit making the foreground blink.
constexpr int foregroundOf(std::uint8_t attr) {
    return attr & 0x0F;
}
constexpr int backgroundOf(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}
constexpr bool blinks(std::uint8_t attr) {
    return (attr & 0x80) != 0;
}

}  // namespace zorvin::render
