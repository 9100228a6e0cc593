#include "results/PageRecord.h"

#include <nlohmann/json.hpp>

#include "results/ResultRecord.h"

namespace zorvin {

std::string pageRecordJson(const ExerciseRecord& record) {
    // The page knows its pupil and the time itself; the record carries what the drill knows.
    auto json = nlohmann::ordered_json::parse(toJsonLine(toResultRecord(record, {})));
    auto& gaps = json["gapOutcomes"];
    for (std::size_t i = 0; i < gaps.size() && i < record.gapRecords.size(); ++i) {
        gaps[i]["spentMs"] = record.gapRecords[i].spentMs;
    }
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zorvin
