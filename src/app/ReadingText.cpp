#include "app/ReadingText.h"

#include <vector>

#include "screen/Cp862.h"

namespace zorvin {

namespace {

// One row of stored text, without marks, turned from visual into reading order.
// TODO(reading order): this reverses the row whole, which is right for Hebrew words but turns
// numbers and Latin words around; it gives way to the passage library's conversion.
std::string rowInReadingOrder(std::string_view row) {
    return cp862ToUtf8(std::string(row.rbegin(), row.rend()));
}

}  // namespace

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
