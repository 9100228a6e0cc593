#include "displays/terminal/PointSets.h"

#include <algorithm>

namespace zorvin {

std::uint16_t PointSets::idOf(const CellPoints& points) {
    if (points.empty()) {
        return 0;
    }
    // A passage uses a few dozen sets at most: a look along the table costs less than a map.
    const auto found = std::find(sets_.begin(), sets_.end(), points);
    if (found != sets_.end()) {
        return static_cast<std::uint16_t>(found - sets_.begin() + 1);
    }
    if (full()) {
        return 0;
    }
    sets_.push_back(points);
    return static_cast<std::uint16_t>(sets_.size());
}

CellPoints PointSets::pointsOf(std::uint16_t id) const {
    return id == 0 || id > sets_.size() ? CellPoints{} : sets_[id - 1u];
}

}  // namespace zorvin
