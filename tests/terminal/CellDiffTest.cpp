// The presenter's diff: random screens over hundreds of rounds, each sent as the runs of cells
// that changed, must leave the terminal showing exactly what a full redraw shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "displays/terminal/CellDiff.h"

namespace zorvin::test {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
using Picture = std::vector<std::uint32_t>;

// What a terminal shows after it is sent the runs of every row of now over shown.
void send(Picture& terminal, Picture& shown, const Picture& now, int* cellsSent = nullptr) {
    std::vector<CellRun> runs;
    for (int r = 0; r < kRows; ++r) {
        const auto at = static_cast<std::size_t>(r * kColumns);
        runs.clear();
        changedRuns(std::span(shown).subspan(at, kColumns), std::span(now).subspan(at, kColumns),
                    runs);
        int lastEnd = -1;
        for (const CellRun& run : runs) {
            EXPECT_GT(run.col, lastEnd) << "runs go left to right and never touch";
            EXPECT_FALSE(run.cells.empty());
            for (std::size_t k = 0; k < run.cells.size(); ++k) {
                terminal[at + static_cast<std::size_t>(run.col) + k] = run.cells[k];
            }
            lastEnd = run.col + static_cast<int>(run.cells.size());
            if (cellsSent != nullptr) {
                *cellsSent += static_cast<int>(run.cells.size());
            }
        }
    }
}

TEST(CellDiff, DamageUpdatesLeaveTheScreenAFullRedrawLeaves) {
    std::mt19937 rng(20261222);
    const auto cellOf = [&](int kinds) {
        // Few characters and attributes, so that neighbouring cells often agree.
        const auto ch = static_cast<std::uint32_t>('a' + rng() % static_cast<unsigned>(kinds));
        const auto attr = static_cast<std::uint32_t>(rng() % 3);
        return ch | (attr << 8);
    };
    Picture now(kRows * kColumns);
    for (auto& c : now) {
        c = cellOf(4);
    }
    Picture terminal(kRows * kColumns, 0);
    Picture shown(kRows * kColumns, kUnknownCell);
    send(terminal, shown, now);
    ASSERT_EQ(terminal, now) << "the first update draws everything";

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Picture before = now;
        // A few changed blocks of cells, as the program draws: boxes, rows, single cells.
        const int blocks = static_cast<int>(rng() % 6);
        for (int b = 0; b < blocks; ++b) {
            const int r0 = static_cast<int>(rng() % kRows);
            const int c0 = static_cast<int>(rng() % kColumns);
            const int h = 1 + static_cast<int>(rng() % 5);
            const int w = 1 + static_cast<int>(rng() % 30);
            for (int r = r0; r < std::min(kRows, r0 + h); ++r) {
                for (int c = c0; c < std::min(kColumns, c0 + w); ++c) {
                    now[static_cast<std::size_t>(r * kColumns + c)] = cellOf(3);
                }
            }
        }
        int differing = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            differing += now[i] != before[i] ? 1 : 0;
        }
        int sent = 0;
        send(terminal, shown, now, &sent);
        ASSERT_EQ(terminal, now);
        EXPECT_EQ(sent, differing) << "only the cells that changed are sent";
        EXPECT_EQ(shown, now);

        Picture redrawn(kRows * kColumns, 0);
        Picture unknown(kRows * kColumns, kUnknownCell);
        send(redrawn, unknown, now);
        ASSERT_EQ(redrawn, terminal) << "a full redraw shows the same";
    }
}

TEST(CellDiff, RunsOfOneRow) {
    std::vector<std::uint32_t> shown = {1, 2, 3, 4, 5, 6};
    const std::vector<std::uint32_t> now = {1, 9, 9, 4, 5, 7};
    std::vector<CellRun> runs;
    changedRuns(shown, now, runs);
    EXPECT_EQ(runs, (std::vector<CellRun>{{1, {9, 9}}, {5, {7}}}));
    EXPECT_EQ(shown, now);
    runs.clear();
    changedRuns(shown, now, runs);
    EXPECT_TRUE(runs.empty()) << "nothing changed, nothing sent";
}

}  // namespace
}  // namespace zorvin::test
