#pragma once
// What a terminal must be sent to show a row: the runs of cells that differ from what it
// shows. A cell is a code page 862 character in the low byte and its attribute above it, as
// the row is sent (after the per-terminal handling of Hebrew). Pure: no terminal is touched.

#include <cstdint>
#include <span>
#include <vector>

namespace zorvin {

// A cell no terminal shows, so that every cell differs from it.
inline constexpr std::uint32_t kUnknownCell = 0xFFFFFFFFu;

struct CellRun {
    int col = 0;  // 0-based column of the first cell
    std::vector<std::uint32_t> cells;
    bool operator==(const CellRun&) const = default;
};

// Adds to runs, left to right, every run of cells of now that differ from shown, and brings
// shown up to now. Both spans are one row, of the same length.
void changedRuns(std::span<std::uint32_t> shown, std::span<const std::uint32_t> now,
                 std::vector<CellRun>& runs);

}  // namespace zorvin
