#pragma once
// Where the pupil stands in the exercise over the loaded passage.

namespace zorvin {

struct ExerciseState {
    int currentGap = 1;
    int currentLine = 1;
    int paneRow = 1;
    int firstTryCount = 0;
    int secondTryCount = 0;
    int failedCount = 0;
    bool passageFinished = false;
    int reviewLine = 0;
};

}  // namespace zorvin
