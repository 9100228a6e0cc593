#pragma once
// What one ended exercise came to, as the results file keeps it: the figures of the results
// board and each gap's outcome. Texts are as the model holds them (code page 862, stored
// order); whoever writes the record turns them into the file's form.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ExerciseState.h"

namespace zorvin {

struct GapRecord {
    int gap = 0;
    GapOutcome outcome = GapOutcome::NotReached;
    // Wrong answers chosen, by their number in the passage file, in the order chosen.
    std::vector<int> wrong;
    // The right answer as stored, without the point of its label.
    std::string answer;
    // From the gap's answers being shown to its end; 0 for a gap not reached.
    std::int64_t spentMs = 0;
};

// The figures of the results board, and how long the exercise took.
struct ExerciseFigures {
    bool finished = false;
    int gaps = 0;
    int firstTry = 0;
    int secondTry = 0;
    int missed = 0;
    int grade = 0;
    std::int64_t timeSpentMs = 0;
};

struct ExerciseRecord : ExerciseFigures {
    std::string passagePath;
    std::string title;  // trimmed of blanks at both ends
    std::vector<GapRecord> gapRecords;
};

}  // namespace zorvin
