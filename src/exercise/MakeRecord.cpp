/*
 * Turns the counters, clock readings and gap results that an exercise leaves in its state into one
 * record, so it has to run once passageFinished is settled and before the state is used for
 * anything else.
 */
#include "exercise/MakeRecord.h"

#include "exercise/Results.h"
#include "screen/TextHelpers.h"

namespace zorvin {

ExerciseRecord makeExerciseRecord(const ChosenPassage& chosen, const ExerciseState& ex,
                                  std::uint32_t nowMs) {
    const Passage& passage = chosen.passage;
    ExerciseRecord record;
    record.passagePath = std::string(chosen.path());
    record.title = std::string(chosen.title());
    trimSpaces(record.title, true, true);
    record.finished = ex.passageFinished;
    record.gaps = passage.questionCount;
    record.firstTry = ex.firstTryCount;
    record.secondTry = ex.secondTryCount;
    record.missed = ex.failedCount;
    record.grade = gradePercent(ex.firstTryCount, ex.secondTryCount, passage.questionCount);
    // Unsigned arithmetic keeps the span right across the clock's wrap.
    record.timeSpentMs = static_cast<std::uint32_t>(nowMs - ex.startMs);
    // Gaps count from 1, so entry 0 of the arrays is skipped, and kMaxGaps bounds the index should
    // questionCount be larger.
    for (int q = 1; q <= passage.questionCount && q <= kMaxGaps; ++q) {
        const GapResult& result = ex.gapResults[static_cast<std::size_t>(q)];
        GapRecord gap;
        gap.gap = q;
        gap.outcome = result.outcome;
        // Copies just the filled part: after one wrong try wrongCount is 1 and the second slot
        // stays out.
        gap.wrong.assign(result.wrong.begin(), result.wrong.begin() + result.wrongCount);
        gap.spentMs = result.spentMs;
        // Answer 1 in file order is the right one, the same rule by which runGap judges a key.
        gap.answer = std::string(textOf(passage.answerTexts[static_cast<std::size_t>(q)][1]));
        // The label's point ends every stored answer; it belongs to the window, not the answer.
        if (!gap.answer.empty() && gap.answer.back() == '.') {
            gap.answer.pop_back();
        }
        record.gapRecords.push_back(std::move(gap));
    }
    return record;
}

}  // namespace zorvin
