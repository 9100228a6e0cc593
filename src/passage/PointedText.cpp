/*
 * Finds the Hebrew points in raw file bytes and strips them from text in the stored form. The
 * search decodes one line at a time, so its column counts characters, and it keeps the place of
 * the first point only while counting them all. A byte order mark is cut off first and takes no
 * column.
 */
#include "passage/PointedText.h"

#include "text/Points.h"

namespace zorvin {

PointsFound findPoints(std::string_view bytes, TextEncoding encoding) {
    PointsFound found;
    if (!isReadingOrder(encoding)) {
        return found;
    }
    if (encoding == TextEncoding::Utf8 && bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    int line = 1;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::u32string text = decodeLine(bytes.substr(0, end), encoding);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!isPointCode(text[i])) {
                continue;
            }
            if (found.count++ == 0) {
                found.line = line;
                found.column = static_cast<int>(i) + 1;
                found.first = text[i];
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crLf ? 2 : 1));
        ++line;
    }
    return found;
}

std::string withoutPoints(std::string_view visual, std::size_t& dropped) {
    std::string out;
    out.reserve(visual.size());
    dropped = 0;
    for (std::size_t i = 0; i < visual.size(); ++i) {
        if (pointPairAt(visual, i)) {
            ++dropped;
            // The pair takes two bytes: this step and the loop's own pass over both.
            ++i;
            continue;
        }
        out.push_back(visual[i]);
    }
    return out;
}

}  // namespace zorvin
