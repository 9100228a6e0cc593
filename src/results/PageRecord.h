#pragma once
// An ended exercise as the web page's scripts are handed it: the results record's JSON (texts
// in UTF-8 reading order) with each gap's time taken, for the learning platform's report.

#include <string>

#include "model/ExerciseRecord.h"

namespace zorvin {

// One JSON object; each item of "gapOutcomes" also holds "spentMs".
std::string pageRecordJson(const ExerciseRecord& record);

}  // namespace zorvin
