/*
 * Turns a played exercise into a results record, writes a record as one line of JSON and reads
 * such a line back. The reading helpers check kind and range field by field and report trouble by
 * throwing std::runtime_error; parseJsonLine turns that into an empty result and a reason.
 * toJsonLine and parseJsonLine name each field by hand, so a new field has to be added to both.
 */
#include "app/ResultRecord.h"

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/ReadingText.h"

namespace zorvin {

namespace {

using Json = nlohmann::ordered_json;

// The record format; a reader takes every version up to its own.
constexpr int kFormat = 1;

// Used for both writing and reading. The names stand in saved files: if one is changed, gapFrom no
// longer knows the old name and the whole record is refused.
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
    // Reached only by a value that is not in the table.
    return "notReached";
}

std::optional<GapOutcome> outcomeNamed(const std::string& name) {
    for (const auto& [value, known] : kOutcomeNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Whole numbers are taken only as JSON integers within the target's range: the library's own
// conversion casts a float such as 5e77 straight to an integer, which is undefined.
template <typename T>
T wholeNumber(const Json& value) {
    // True for signed and unsigned integers alike, but not for booleans or for a number written as
    // 3.0.
    if (!value.is_number_integer()) {
        throw std::invalid_argument("not a whole number");
    }
    // The parser stores numbers without a minus sign as unsigned. They need their own check,
    // because 18446744073709551615 read as signed would turn into -1 and pass. For an int,
    // 3000000000 is refused here, being above 2147483647.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            throw std::invalid_argument("out of range");
        }
        return static_cast<T>(n);
    }
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
        throw std::invalid_argument("out of range");
    }
    return static_cast<T>(n);
}

// Chooses the conversion at compile time. bool counts as an integral type, so it is excluded by
// name and left to the library, which accepts only true and false. Lists of int are read item by
// item, so that [2, 2.5] is refused instead of being cast.
template <typename T>
T valueOf(const Json& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return wholeNumber<T>(value);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        if (!value.is_array()) {
            throw std::invalid_argument("not a list");
        }
        std::vector<int> out;
        for (const Json& item : value) {
            out.push_back(wholeNumber<int>(item));
        }
        return out;
    } else {
        return value.get<T>();
    }
}

// A field the record cannot do without; throws the reason when it is missing or of the wrong
// kind.
template <typename T>
T required(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw std::runtime_error(std::string("no \"") + key + "\"");
    }
    // Neither the library's exceptions nor std::invalid_argument derive from std::runtime_error,
    // the one type parseJsonLine catches. Both are turned into it here, with the key named;
    // otherwise a field of the wrong kind would escape the reader.
    try {
        return valueOf<T>(*it);
    } catch (const Json::exception&) {
        throw std::runtime_error(std::string("\"") + key + "\" is not of its kind");
    } catch (const std::invalid_argument&) {
        throw std::runtime_error(std::string("\"") + key + "\" is not of its kind");
    }
}

// A missing field and a null one both give the fallback, but a value of the wrong kind still
// throws: a damaged field is not taken for an absent one.
template <typename T>
T optional(const Json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    return required<T>(object, key);
}

// An integer field that must be there and must not be below zero; zero itself is fine.
int count(const Json& object, const char* key) {
    const int n = required<int>(object, key);
    if (n < 0) {
        throw std::runtime_error(std::string("\"") + key + "\" is negative");
    }
    return n;
}

// The gap number and outcome must be present, while the wrong answers and the answer's text may be
// missing and are then empty.
RecordedGap gapFrom(const Json& item) {
    if (!item.is_object()) {
        throw std::runtime_error("a gap outcome is not an object");
    }
    RecordedGap gap;
    gap.gap = count(item, "gap");
    const auto outcome = outcomeNamed(required<std::string>(item, "outcome"));
    if (!outcome) {
        throw std::runtime_error("unknown gap outcome");
    }
    gap.outcome = *outcome;
    gap.wrong = optional<std::vector<int>>(item, "wrong", {});
    gap.answer = optional<std::string>(item, "answer", "");
    return gap;
}

}  // namespace

ResultRecord toResultRecord(const ExerciseRecord& record, const RecordContext& context) {
    ResultRecord out;
    out.time = context.time;
    out.pupil = context.pupil;
    out.machine = context.machine;
    out.file = record.passagePath;
    out.title = readingText(record.title);
    // Copies all the figures the two records share in one assignment, so a figure added to
    // ExerciseFigures is carried over here without a change.
    static_cast<ExerciseFigures&>(out) = record;
    std::vector<RecordedGap> gaps;
    for (const GapRecord& g : record.gapRecords) {
        gaps.push_back({g.gap, g.outcome, g.wrong, readingText(g.answer)});
    }
    // Set even when the list is empty, so the line gets an empty gapOutcomes list rather than
    // none.
    out.gapOutcomes = std::move(gaps);
    return out;
}

std::string toJsonLine(const ResultRecord& record) {
    Json j;
    // The ordered JSON type keeps keys as inserted, so this one opens each line. parseJsonLine
    // needs it to recognise a record and checks its number before reading the other fields.
    j["zorvin"] = kFormat;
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
    // A record without outcomes leaves the key out and is read back without them too.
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

std::optional<ResultRecord> parseJsonLine(std::string_view line, std::string& why) {
    // With the last argument false the parser does not throw on bad syntax but returns a discarded
    // value, which is tested next.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("zorvin")) {
        why = "not a results record";
        return std::nullopt;
    }
    try {
        const int format = required<int>(j, "zorvin");
        if (format < 1 || format > kFormat) {
            why =
                "a record of format " + std::to_string(format) + ", newer than this program reads";
            return std::nullopt;
        }
        ResultRecord r;
        // Texts, the finished flag and the time spent may be missing and get defaults; the five
        // counts below may not, and a record lacking one is refused.
        r.time = optional<std::string>(j, "time", "");
        r.pupil = optional<std::string>(j, "pupil", "");
        r.machine = optional<std::string>(j, "machine", "");
        r.file = optional<std::string>(j, "file", "");
        r.title = optional<std::string>(j, "title", "");
        r.finished = optional<bool>(j, "finished", false);
        r.gaps = count(j, "gaps");
        r.firstTry = count(j, "firstTry");
        r.secondTry = count(j, "secondTry");
        r.missed = count(j, "missed");
        r.grade = count(j, "grade");
        r.timeSpentMs = optional<std::int64_t>(j, "timeSpentMs", 0);
        const auto gaps = j.find("gapOutcomes");
        // Missing or null leaves gapOutcomes unset, while an empty list sets it. The difference
        // matters to ReportCounter::countGaps, which counts only records that have it set.
        if (gaps != j.end() && !gaps->is_null()) {
            if (!gaps->is_array()) {
                throw std::runtime_error("\"gapOutcomes\" is not a list");
            }
            // One bad item makes gapFrom throw and so refuses the whole record; no shortened list
            // is returned.
            std::vector<RecordedGap> list;
            for (const Json& item : *gaps) {
                list.push_back(gapFrom(item));
            }
            r.gapOutcomes = std::move(list);
        }
        return r;
    } catch (const std::runtime_error& e) {
        why = e.what();
        return std::nullopt;
    }
}

}  // namespace zorvin
