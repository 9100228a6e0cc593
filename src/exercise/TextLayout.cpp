#include "exercise/TextLayout.h"

#include "screen/LineWriter.h"
#include "screen/MarkedText.h"

namespace zorvin {

namespace {

// Whether the writer ends a row in the emphasis colour, having started it in `on`.
bool endsEmphasised(std::string_view row, bool on) {
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        if (*it == '~') {
            on = true;
        } else if (*it == '|') {
            on = false;
        }
    }
    return on;
}

// Where the row holding the stored end of rest begins: after the leftmost blank that leaves a
// suffix of at most room cells, else at the first cut that fits.
std::size_t rowStart(std::string_view rest, int room) {
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
        if (rest[i] == ' ' && markedWidth(rest.substr(i + 1), Markup::Writer) <= room) {
            return i + 1;
        }
    }
    for (std::size_t i = 1; i < rest.size(); ++i) {
        // Never between a letter and its points.
        if (pointPairAt(rest, i) || pointPairAt(rest, i - 1)) {
            continue;
        }
        if (markedWidth(rest.substr(i), Markup::Writer) <= room) {
            return i;
        }
    }
    return rest.size() - 1;
}

}  // namespace

std::vector<std::string> wrapPart(std::string_view part, int room, int maxRows) {
    std::vector<std::string> rows;
    std::string rest(part);
    bool on = false;
    while (static_cast<int>(rows.size()) + 1 < maxRows && room > 0 &&
           markedWidth(rest, Markup::Writer) > room) {
        const std::size_t start = rowStart(rest, room);
        std::string row = rest.substr(start);
        std::size_t keep = start;
        while (keep > 0 && rest[keep - 1] == ' ') {
            --keep;
        }
        rest.resize(keep);
        on = endsEmphasised(row, on);
        if (on) {
            rest.push_back('~');
        }
        rows.push_back(std::move(row));
    }
    rows.push_back(std::move(rest));
    return rows;
}

std::vector<std::string> wrapMarked(std::string_view text, int room, int maxRows) {
    std::vector<std::string> rows;
    std::string_view rest = text;
    for (;;) {
        const auto hash = rest.rfind('#');
        const std::string_view part = hash == std::string_view::npos ? rest : rest.substr(hash + 1);
        const int left = maxRows - static_cast<int>(rows.size());
        if (left <= 1) {
            // No room for more rows: the last row takes the rest as it stands, and the writer
            // cuts it at the edge.
            std::string tail(rest);
            for (char& c : tail) {
                if (c == '#') {
                    c = ' ';
                }
            }
            if (left <= 0 && !rows.empty()) {
                rows.back() = tail + " " + rows.back();
            } else {
                rows.push_back(std::move(tail));
            }
            return rows;
        }
        for (auto& row : wrapPart(part, room, left)) {
            rows.push_back(std::move(row));
        }
        if (hash == std::string_view::npos) {
            return rows;
        }
        rest = rest.substr(0, hash);
    }
}

std::string stackRows(const std::vector<std::string>& rows) {
    std::string out;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it != rows.rbegin()) {
            out.push_back('#');
        }
        out += *it;
    }
    return out;
}

}  // namespace zorvin
