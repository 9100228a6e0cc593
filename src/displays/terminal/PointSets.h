#pragma once
// Numbers for the sets of Hebrew points that cells carry, so that a cell as the terminal's
// presenter holds it (character, attribute, points) still fits in 32 bits and compares whole:
// the set's number stands in the top 16 bits. The numbers last as long as the table; when it
// fills up, it starts afresh and everything is sent again.

#include <cstdint>
#include <vector>

#include "text/Points.h"

namespace zorvin {

class PointSets {
  public:
    static constexpr std::size_t kMaxSets = 0xFFFF;

    // 0 for no points.
    std::uint16_t idOf(const CellPoints& points);
    // The points numbered id (none for 0 or a number never given).
    CellPoints pointsOf(std::uint16_t id) const;
    // Whether the next new set would have no number left.
    bool full() const { return sets_.size() >= kMaxSets; }
    void clear() { sets_.clear(); }

  private:
    std::vector<CellPoints> sets_;  // set n at index n - 1
};

}  // namespace zorvin
