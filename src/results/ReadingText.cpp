#include "results/ReadingText.h"

#include <exception>
#include <vector>

#include "passage/VisualLine.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

// One row of stored text, without the line writer's marks, in reading order: Hebrew read from
// right to left, numbers and Latin words as they are written.
std::string rowInReadingOrder(std::string_view row) {
    std::string out;
    for (const char32_t c : toReadingLine(row, MarkStyle::Passage)) {
        appendUtf8CodePoint(out, c);
    }
    return out;
}

}  // namespace

std::string shownInReadingOrder(std::string_view shown) {
    std::string out;
    try {
        for (const char32_t c : toReadingLine(shown, MarkStyle::Passage)) {
            // The override that keeps a line that cannot read as it stands is for editors;
            // a reader is given the characters.
            if (c != U'\u202E' && c != U'\u202C') {
                appendUtf8CodePoint(out, c);
            }
        }
    } catch (const std::exception&) {
        // Built without the bidirectional algorithm: Hebrew read from the right.
        out.clear();
        const std::string reversed(shown.rbegin(), shown.rend());
        for (const char c : reversed) {
            appendUtf8(out, static_cast<std::uint8_t>(c));
        }
    }
    return out;
}

std::string readingText(std::string_view stored) {
    // The line writer shows the part after the last "#" on the first row, so the parts are
    // read from the last one back.
    std::vector<std::string> parts(1);
    for (char c : stored) {
        if (c == '#') {
            parts.emplace_back();
        } else if (c != '~' && c != '|') {
            parts.back().push_back(c);
        }
    }
    std::string out;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        std::string row = rowInReadingOrder(*part);
        const auto first = row.find_first_not_of(' ');
        if (first == std::string::npos) {
            continue;
        }
        row = row.substr(first, row.find_last_not_of(' ') - first + 1);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += row;
    }
    return out;
}

}  // namespace zorvin
