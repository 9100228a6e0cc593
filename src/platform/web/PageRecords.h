#pragma once
// The page keeps a record of every ended exercise in the browser, the same record that
// --results appends to its file.

#include <functional>
#include <string>

#include "model/ExerciseRecord.h"

namespace zorvin {

// What hands each ended exercise to the page's record store, which has it kept before the
// results board is drawn. pupil: as typed on the start screen; machine: the page's own name.
std::function<void(const ExerciseRecord&)> keepRecordsInPage(std::string pupil,
                                                             std::string machine);

}  // namespace zorvin
