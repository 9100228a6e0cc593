/*
 * Walks one row once, gathering each unbroken stretch of differing cells into a run and updating
 * shown on the way. With shown 1 2 3 4 and now 1 9 8 4, one run at column 1 holds 9 8.
 */
#include "displays/terminal/CellDiff.h"

#include <algorithm>

namespace zorvin {

void changedRuns(std::span<std::uint32_t> shown, std::span<const std::uint32_t> now,
                 std::vector<CellRun>& runs) {
    const std::size_t n = std::min(shown.size(), now.size());
    std::size_t col = 0;
    while (col < n) {
        if (shown[col] == now[col]) {
            ++col;
            continue;
        }
        CellRun run;
        run.col = static_cast<int>(col);
        while (col < n && shown[col] != now[col]) {
            run.cells.push_back(now[col]);
            shown[col] = now[col];
            ++col;
        }
        runs.push_back(std::move(run));
    }
}

}  // namespace zorvin
