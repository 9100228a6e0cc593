/*
 * Turns stored texts and screen cells into UTF-8 in reading order. Both ways first build a row as
 * it stands from left to right, then pass it to the screen's readingOrder or, when none is set,
 * simply reverse it, and trim the result; blank rows are dropped. readingOf starts from a marked
 * text, readingRows from the cells, and readingJoined makes one line of several rows.
 */
#include "screen/Meaning.h"

#include <algorithm>
#include <vector>

#include "text/Cp862.h"

namespace zorvin {

namespace {

// One part's characters as they stand on the screen, from left to right.
std::string shownPart(std::string_view part, Markup markup) {
    std::string shown;
    walkMarked(part, markup, [&](const MarkedPiece& piece) {
        if (piece.kind == MarkedPiece::Kind::Char) {
            shown.push_back(static_cast<char>(piece.ch));
        }
    });
    // walkMarked hands the characters out from last to first, so they are turned round to stand
    // from left to right.
    std::reverse(shown.begin(), shown.end());
    return shown;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    // An empty or all-blank row ends here; the substr below needs a first character that is not a
    // blank.
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string reversedUtf8(std::string_view shown) {
    std::string out;
    // Reversed while each character is still one byte; reversing after the encoding would tear
    // multi-byte sequences apart.
    const std::string reversed(shown.rbegin(), shown.rend());
    for (const char c : reversed) {
        appendUtf8(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

}  // namespace

std::string readingOf(const Screen& screen, std::string_view stored, Markup markup) {
    std::vector<std::string_view> parts;
    std::string_view rest = stored;
    // A passage line's "#" joins it to the next line: it is not a row break.
    for (auto hash = markup == Markup::Writer ? rest.rfind('#') : std::string_view::npos;
         hash != std::string_view::npos; hash = rest.rfind('#')) {
        // Cutting from the end puts the last part first: with plain reversal, "cba#fed" reads "def
        // abc".
        parts.push_back(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    parts.push_back(rest);
    std::string out;
    for (const std::string_view part : parts) {
        const std::string shown = shownPart(part, markup);
        const std::string row =
            trimmed(screen.readingOrder ? screen.readingOrder(shown) : reversedUtf8(shown));
        if (row.empty()) {
            continue;
        }
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += row;
    }
    return out;
}

std::vector<std::string> readingRows(const Screen& screen, int left, int top, int right,
                                     int bottom) {
    std::vector<std::string> rows;
    for (int row = top; row <= bottom; ++row) {
        std::string shown;
        for (int col = left; col <= right; ++col) {
            // A place off the screen gives 0, which becomes a blank below, so the rectangle may
            // reach past the edges.
            const std::uint8_t ch = screen.charAt(col, row);
            // Frame lines and blocks are the picture, not the text.
            const char32_t u = kCp862ToUnicode[ch];
            const bool drawing = u >= 0x2500 && u <= 0x259F;
            shown.push_back(static_cast<char>(ch == 0 || drawing ? ' ' : ch));
        }
        std::string text =
            trimmed(screen.readingOrder ? screen.readingOrder(shown) : reversedUtf8(shown));
        if (!text.empty()) {
            rows.push_back(std::move(text));
        }
    }
    return rows;
}

std::string readingJoined(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += row;
    }
    return out;
}

}  // namespace zorvin
