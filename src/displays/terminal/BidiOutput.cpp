#include "displays/terminal/BidiOutput.h"

#include <cstddef>
#include <utility>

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

void prepareRow(BidiFix fix, std::span<Cell> cells, std::span<CellPoints> points) {
    if (!reordersRows(fix)) {
        return;
    }
    const bool pointed = points.size() >= cells.size();
    std::size_t i = 0;
    while (i < cells.size()) {
        if (!isHebrewLetter(cells[i].ch)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < cells.size() && isHebrewLetter(cells[end].ch)) {
            ++end;
        }
        // A letter's points go with it; the attributes stay.
        for (std::size_t a = i, b = end - 1; a < b; ++a, --b) {
            std::swap(cells[a].ch, cells[b].ch);
            if (pointed) {
                std::swap(points[a], points[b]);
            }
        }
        i = end;
    }
}

}  // namespace zorvin
