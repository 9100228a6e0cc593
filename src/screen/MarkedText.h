#pragma once
// The marks of the program's stored texts, and the one walk over them. A passage line holds
// "{" and "digits}" around a dictionary word, "[N]" where gap N begins and "[]" where a gap
// region ends; a text for the line writer holds "~" (emphasis), "|" (back to the text's own
// attribute) and the same dictionary marks. Texts are stored in visual order, so every walk
// goes from a text's last character to its first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Points.h"

namespace zorvin {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The line that ends the text section and the question section of a passage file.
inline constexpr std::string_view kSectionEnd = "^^^";
// The mark that ends a gap region.
inline constexpr std::string_view kGapCloser = "[]";
// The tag that opens gap n: "[n]".
std::string gapTag(int n);

// How a walk reads the marks.
enum class Markup {
    // The line writer: "~" and "|" switch the attribute; "{" is hidden; "}" hides itself, the
    // character just left of it (untested) and the digits left of that. "[" and "]" are
    // characters like any other.
    Writer,
    // A passage line: "{" is hidden; "}" hides itself and the digits left of it; "]" hides
    // itself, the digits left of it and the character left of those (the "["): a tag when
    // there were digits, a closer when not.
    Passage,
};

struct MarkedPiece {
    // WordStart is the "{" before a dictionary word, WordEnd its "digits}" after it.
    enum class Kind { Char, Emphasis, Plain, WordStart, WordEnd, Tag, Closer };
    Kind kind = Kind::Char;
    int pos = 0;          // 1-based position of the piece's rightmost character
    std::uint8_t ch = 0;  // the character, for Kind::Char
    CellPoints points{};  // the points on it, for Kind::Char
};

// Hands every piece of text to onPiece, from the last character down to position low (a mark
// that starts at or after low is read whole, also when its digits reach below low).
template <typename OnPiece>
void walkMarked(std::string_view text, Markup markup, OnPiece onPiece, int low = 1) {
    using Kind = MarkedPiece::Kind;
    int i = static_cast<int>(text.size());
    const auto at = [&](int p) { return text[static_cast<std::size_t>(p - 1)]; };
    const auto skipDigits = [&] {
        int digits = 0;
        while (i >= 1 && isDigit(at(i))) {
            --i;
            ++digits;
        }
        return digits;
    };
    // Points stand after their letter, so the walk meets them first and hands them on with it.
    std::array<std::uint8_t, kMaxCellPoints> pending{};
    int pendingCount = 0;
    while (i >= low && i >= 1) {
        if (i >= 2 && at(i - 1) == kPointLead && isPointByte(static_cast<std::uint8_t>(at(i)))) {
            if (pendingCount < kMaxCellPoints) {
                pending[static_cast<std::size_t>(pendingCount++)] =
                    static_cast<std::uint8_t>(at(i));
            }
            i -= 2;
            continue;
        }
        CellPoints points;
        for (int k = pendingCount; k-- > 0;) {
            points.add(pending[static_cast<std::size_t>(k)]);
        }
        pendingCount = 0;
        const int pos = i;
        const char c = at(i);
        --i;
        if (c == '{') {
            onPiece(MarkedPiece{Kind::WordStart, pos, 0});
        } else if (c == '}') {
            if (markup == Markup::Writer) {
                --i;
            }
            skipDigits();
            onPiece(MarkedPiece{Kind::WordEnd, pos, 0});
        } else if (markup == Markup::Passage && c == ']') {
            const int digits = skipDigits();
            if (i >= 1) {
                --i;
            }
            onPiece(MarkedPiece{digits > 0 ? Kind::Tag : Kind::Closer, pos, 0});
        } else if (markup == Markup::Writer && c == '~') {
            onPiece(MarkedPiece{Kind::Emphasis, pos, 0});
        } else if (markup == Markup::Writer && c == '|') {
            onPiece(MarkedPiece{Kind::Plain, pos, 0});
        } else {
            onPiece(MarkedPiece{Kind::Char, pos, static_cast<std::uint8_t>(c), points});
        }
    }
}

// Cells a walk draws of text: the characters, the marks left out.
int markedWidth(std::string_view text, Markup markup);

}  // namespace zorvin
