#pragma once
// Where the pupil stands in the exercise over the loaded passage.

#include <array>
#include <cstdint>

#include "model/PassageModel.h"

namespace zorvin {

// How a gap ended for the pupil; a gap the pupil left the exercise before finishing was not
// reached.
enum class GapOutcome { NotReached, FirstTry, SecondTry, Missed };

struct GapResult {
    GapOutcome outcome = GapOutcome::NotReached;
    // The wrong answers chosen, by their number in the passage file (2 or 3), in the order
    // they were chosen; a repeated choice of the same answer is not counted again.
    std::array<int, 2> wrong{};
    int wrongCount = 0;
    // Platform clock from the gap's answers being shown to its end; 0 for a gap not ended.
    std::uint32_t spentMs = 0;
};

struct ExerciseState {
    int currentGap = 1;
    int currentLine = 1;
    int paneRow = 1;
    int firstTryCount = 0;
    int secondTryCount = 0;
    int failedCount = 0;
    bool passageFinished = false;
    int reviewLine = 0;
    // What each gap 1..questionCount came to, for the results record.
    std::array<GapResult, kMaxGaps + 1> gapResults{};
    // The platform clock when the exercise began.
    std::uint32_t startMs = 0;
};

}  // namespace zorvin
