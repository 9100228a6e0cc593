#include "displays/render/Glyphs.h"

#include <cstddef>

#include "text/Cp862.h"

namespace zorvin::render {

namespace {

struct FontGlyph {
    char32_t codePoint;
    Glyph rows;
};

// The font's glyphs of the blocks the code page draws from, in code point order.
constexpr FontGlyph kFont[] = {
#include "UnifontGlyphs.inc"
};

constexpr Glyph glyphFor(char32_t cp) {
    std::size_t lo = 0;
    std::size_t hi = std::size(kFont);
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (kFont[mid].codePoint < cp) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == std::size(kFont) || kFont[lo].codePoint != cp) {
        throw "the font has no 8x16 glyph for a character of code page 862 or a Hebrew point";
    }
    return kFont[lo].rows;
}

constexpr std::array<Glyph, 256> buildTable() {
    std::array<Glyph, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = glyphFor(kCp862ToUnicode[code]);
    }
    return table;
}

// Made while compiling: only the 256 glyphs reach the program, and a glyph missing from the
// font stops the build.
constexpr std::array<Glyph, 256> kTable = buildTable();

constexpr std::array<Glyph, kPointGlyphs> buildPoints() {
    std::array<Glyph, kPointGlyphs> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = glyphFor(kFirstPoint + static_cast<char32_t>(i));
    }
    return table;
}

constexpr std::array<Glyph, kPointGlyphs> kPoints = buildPoints();

}  // namespace

const std::array<Glyph, 256>& cp862Glyphs() {
    return kTable;
}

const std::array<Glyph, kPointGlyphs>& pointGlyphs() {
    return kPoints;
}

}  // namespace zorvin::render
