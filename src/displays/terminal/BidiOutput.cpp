#include "displays/terminal/BidiOutput.h"

#include <cstddef>

namespace zorvin {

namespace {

// mlterm's own control sequence for its settings: use_ctl is its bidi (and other complex text)
// rendering.
constexpr const char* kMltermPlain = "\x1b]5379;use_ctl=false\x07";
constexpr const char* kMltermBidi = "\x1b]5379;use_ctl=true\x07";

// Alef to Tav in code page 862.
bool isHebrewLetter(std::uint32_t ch) {
    return ch >= 0x80 && ch <= 0x9A;
}

}  // namespace

std::string bidiStartBytes(BidiFix fix) {
    return fix == BidiFix::Mlterm ? kMltermPlain : "";
}

std::string bidiEndBytes(BidiFix fix) {
    return fix == BidiFix::Mlterm ? kMltermBidi : "";
}

bool marksAfter(BidiFix fix, std::uint8_t ch) {
    return fix == BidiFix::Konsole && isHebrewLetter(ch);
}

void prepareRow(BidiFix fix, std::span<std::uint32_t> row) {
    if (fix != BidiFix::Kitty) {
        return;
    }
    std::size_t i = 0;
    while (i < row.size()) {
        if (!isHebrewLetter(row[i] & 0xFF)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < row.size() && isHebrewLetter(row[end] & 0xFF)) {
            ++end;
        }
        // A letter's points (above the attribute) go with it.
        constexpr std::uint32_t kAttr = 0xFF00u;
        for (std::size_t a = i, b = end - 1; a < b; ++a, --b) {
            const std::uint32_t ca = row[a] & ~kAttr;
            row[a] = (row[a] & kAttr) | (row[b] & ~kAttr);
            row[b] = (row[b] & kAttr) | ca;
        }
        i = end;
    }
}

}  // namespace zorvin
