/*
 * Converts a finished or broken-off exercise into the record that is kept, writes such a record as
 * one line of JSON, and reads lines back. Reading has two steps: a parser, chosen when the program
 * is built, fills the record, then figuresProblem checks that its numbers agree with one another.
 * One table of outcome names serves both directions, so written names can be read again.
 */
#include "results/ResultRecord.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "model/PassageModel.h"
#include "results/ReadingText.h"

namespace zorvin {

namespace {

using Json = nlohmann::ordered_json;

// A new GapOutcome needs an entry here, and the array size raised with it; without one it would be
// written as "notReached".
constexpr std::array<std::pair<GapOutcome, std::string_view>, 4> kOutcomeNames = {{
    {GapOutcome::FirstTry, "firstTry"},
    {GapOutcome::SecondTry, "secondTry"},
    {GapOutcome::Missed, "missed"},
    {GapOutcome::NotReached, "notReached"},
}};

std::string outcomeName(GapOutcome outcome) {
    for (const auto& [value, name] : kOutcomeNames) {
        if (value == outcome) {
            return std::string(name);
        }
    }
    return "notReached";
}

}  // namespace

// The match is exact, capitals included: "firstTry" is found, "FirstTry" gives nullopt.
std::optional<GapOutcome> gapOutcomeNamed(std::string_view name) {
    for (const auto& [value, known] : kOutcomeNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

ResultRecord toResultRecord(const ExerciseRecord& record, const RecordContext& context) {
    ResultRecord out;
    out.time = context.time;
    out.pupil = context.pupil;
    out.machine = context.machine;
    out.file = record.passagePath;
    out.title = readingText(record.title);
    // Assigns just the ExerciseFigures part, all figures at once, and leaves the texts set above
    // alone.
    static_cast<ExerciseFigures&>(out) = record;
    std::vector<RecordedGap> gaps;
    for (const GapRecord& g : record.gapRecords) {
        gaps.push_back({g.gap, g.outcome, g.wrong, readingText(g.answer)});
    }
    // Set even when the list is empty, so the line then holds an empty "gapOutcomes" rather than
    // none.
    out.gapOutcomes = std::move(gaps);
    return out;
}

// The JSON type keeps insertion order, so the order of these assignments is the order of the keys
// in the line. Bytes that are not valid UTF-8 are replaced when dumped, where the default handler
// would throw.
std::string toJsonLine(const ResultRecord& record) {
    Json j;
    j["zorvin"] = kRecordFormat;
    j["time"] = record.time;
    j["pupil"] = record.pupil;
    j["machine"] = record.machine;
    j["file"] = record.file;
    j["title"] = record.title;
    j["finished"] = record.finished;
    j["gaps"] = record.gaps;
    j["firstTry"] = record.firstTry;
    j["secondTry"] = record.secondTry;
    j["missed"] = record.missed;
    j["grade"] = record.grade;
    j["timeSpentMs"] = record.timeSpentMs;
    // A record without outcomes gets no key at all, which keeps it distinct from one with an empty
    // list.
    if (record.gapOutcomes) {
        Json gaps = Json::array();
        for (const RecordedGap& g : *record.gapOutcomes) {
            Json item;
            item["gap"] = g.gap;
            item["outcome"] = outcomeName(g.outcome);
            item["wrong"] = g.wrong;
            item["answer"] = g.answer;
            gaps.push_back(std::move(item));
        }
        j["gapOutcomes"] = std::move(gaps);
    }
    // One line whatever the texts hold: dump escapes line ends and control characters.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Returns the first problem found as text for a message, or an empty string when the figures
// agree.
std::string figuresProblem(const ResultRecord& r) {
    // A passage has at most kMaxGaps gaps; every one ends one way at most.
    if (r.gaps > kMaxGaps) {
        return "\"gaps\" is " + std::to_string(r.gaps) + ", more than a passage has";
    }
    // Summed as long before comparing with the gaps. With 5 gaps, 3 + 1 + 1 passes, as does a
    // smaller sum for an unfinished exercise, but 3 + 2 + 1 = 6 is refused.
    if (static_cast<long>(r.firstTry) + r.secondTry + r.missed > r.gaps) {
        return "\"firstTry\", \"secondTry\" and \"missed\" come to more than the " +
               std::to_string(r.gaps) + " gaps";
    }
    if (r.grade > 100) {
        return "\"grade\" is " + std::to_string(r.grade) + ", more than 100";
    }
    if (r.gapOutcomes) {
        for (const RecordedGap& g : *r.gapOutcomes) {
            // Gaps are numbered from 1, so with 5 gaps both 0 and 6 are refused.
            if (g.gap < 1 || g.gap > r.gaps) {
                return "an outcome of gap " + std::to_string(g.gap) + " of " +
                       std::to_string(r.gaps) + " gaps";
            }
            // The first answer of a gap in the file is the right one: only 2 and 3 are wrong.
            for (int w : g.wrong) {
                if (w < 2 || w > 3) {
                    return "wrong answer " + std::to_string(w) + " at gap " + std::to_string(g.gap);
                }
            }
        }
    }
    return {};
}

// On false, why holds the reason and into may already be filled, so the caller must not use it. On
// success why is emptied.
bool parseJsonLine(std::string_view line, ResultRecord& into, std::string& why, bool roomAfter) {
#ifdef ZORVIN_HAVE_SIMDJSON
    const bool read = parseJsonLineFast(line, into, why, roomAfter);
#else
    (void)roomAfter;
    const bool read = parseJsonLinePortable(line, into, why);
#endif
    if (!read) {
        return false;
    }
    why = figuresProblem(into);
    return why.empty();
}

// Starts from a fresh record, and a failed one is dropped instead of being handed out half filled.
std::optional<ResultRecord> parseJsonLine(std::string_view line, std::string& why) {
    ResultRecord r;
    if (!parseJsonLine(line, r, why)) {
        return std::nullopt;
    }
    return r;
}

}  // namespace zorvin
