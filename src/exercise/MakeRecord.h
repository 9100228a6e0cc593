#pragma once
#include <cstdint>

#include "model/ChosenPassage.h"
#include "model/ExerciseRecord.h"
#include "model/ExerciseState.h"

namespace zorvin {

// The record of the exercise that has just ended over the chosen passage, from the exercise
// state; nowMs is the platform clock at its end.
ExerciseRecord makeExerciseRecord(const ChosenPassage& chosen, const ExerciseState& ex,
                                  std::uint32_t nowMs);

}  // namespace zorvin
