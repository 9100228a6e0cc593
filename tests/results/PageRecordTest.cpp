// What the page is handed of each ended exercise: the results record as the results file
// holds it, with every gap's time taken beside its outcome.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "results/PageRecord.h"
#include "results/ResultRecord.h"

namespace zorvin {
namespace {

TEST(PageRecord, TheResultsRecordWithEachGapsTime) {
    ExerciseRecord r;
    r.passagePath = "/passages/GINA.TXT";
    r.title = "Garden \"4\"";
    r.finished = false;
    r.gaps = 3;
    r.firstTry = 1;
    r.grade = 33;
    r.timeSpentMs = 5000000000;
    r.gapRecords = {{1, GapOutcome::FirstTry, {}, "right", 1250},
                    {2, GapOutcome::NotReached, {3}, "also", 0},
                    {3, GapOutcome::NotReached, {}, "last", 0}};
    r.gapRecords[0].spentMs = 4999999999;
    auto page = nlohmann::json::parse(pageRecordJson(r));
    const auto file = nlohmann::json::parse(toJsonLine(toResultRecord(r, {})));
    ASSERT_EQ(page["gapOutcomes"].size(), 3U);
    EXPECT_EQ(page["gapOutcomes"][0]["spentMs"], 4999999999);
    EXPECT_EQ(page["gapOutcomes"][1]["spentMs"], 0);
    EXPECT_EQ(page["gapOutcomes"][2]["spentMs"], 0);
    for (auto& gap : page["gapOutcomes"]) {
        gap.erase("spentMs");
    }
    EXPECT_EQ(page, file);
}

}  // namespace
}  // namespace zorvin
