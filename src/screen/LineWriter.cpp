#include "screen/LineWriter.h"

namespace zorvin {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks one part (no "#") from its last character to its first. Cells that would fall outside
// the current window's columns are left out, so a long text is cut at the window's edge.
template <typename Put>
void walkPart(std::string_view text, Attr attr, Put put) {
    Attr current = attr;
    int k = 0;
    long i = static_cast<long>(text.size()) - 1;
    while (i >= 0) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c == '~') {
            current = kEmphasisAttr;
        } else if (c == '|') {
            current = attr;
        } else if (c == '}') {
            // The character just left of "}" is passed over untested, then any digits.
            i -= 2;
            while (i >= 0 && isDigit(text[static_cast<std::size_t>(i)])) {
                --i;
            }
            continue;
        } else if (c != '{') {
            put(k, static_cast<std::uint8_t>(c), current);
            ++k;
        }
        --i;
    }
}

void writePart(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    const int left = screen.windowLeft();
    const int right = screen.windowRight();
    walkPart(text, attr, [&](int k, std::uint8_t ch, Attr a) {
        const int screenCol = right - (col + k) - 2;
        if (screenCol >= left && screenCol <= right) {
            screen.putCellRight(col + k, row, ch, a);
        }
    });
}

// The part after the last "#" goes on the given row; every part before it goes on the row
// under the cursor, drawn from the rightmost part to the first, so that the first one ends on
// top. Done in a loop, so that a text full of "#" cannot run the stack out.
void writeSplit(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    constexpr auto npos = std::string_view::npos;
    auto hash = text.rfind('#');
    writePart(screen, col, row, hash == npos ? text : text.substr(hash + 1), attr);
    while (hash != npos) {
        const std::string_view before = text.substr(0, hash);
        hash = before.rfind('#');
        writePart(screen, col, screen.whereY() + 1, hash == npos ? before : before.substr(hash + 1),
                  attr);
    }
}

}  // namespace

void writeMarkedRight(Screen& screen, int col, int row, std::string_view text, Attr attr) {
    writeSplit(screen, col, row, text, attr);
}

void writeCentered(Screen& screen, int row, std::string_view text, Attr attr) {
    const int span = (screen.windowBottomRight & 0xFF) - (screen.windowTopLeft & 0xFF);
    const int col = (span - static_cast<int>(text.size())) / 2;
    writeMarkedRight(screen, col, row, text, attr);
}

int drawnLength(std::string_view text) {
    int n = 0;
    walkPart(text, 0, [&](int, std::uint8_t, Attr) { ++n; });
    return n;
}

}  // namespace zorvin
