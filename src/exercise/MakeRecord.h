#pragma once
#include <cstdint>

#include "model/ExerciseRecord.h"

namespace zorvin {

struct Program;

// The record of the exercise that has just ended, from the exercise state; nowMs is the
// platform clock at its end.
ExerciseRecord makeExerciseRecord(const Program& program, std::uint32_t nowMs);

}  // namespace zorvin
