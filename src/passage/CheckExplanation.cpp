#include "passage/CheckExplanation.h"

#include <algorithm>

#include "screen/MarkedText.h"

namespace zorvin {

int explanationWidth(std::string_view line) {
    int widest = 0;
    for (;;) {
        const auto hash = line.find('#');
        widest = std::max(widest, markedWidth(line.substr(0, hash), Markup::Writer));
        if (hash == std::string_view::npos) {
            return widest;
        }
        line.remove_prefix(hash + 1);
    }
}

}  // namespace zorvin
