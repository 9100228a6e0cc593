// Reading a record with the JSON library that writes them: plain and everywhere available, the
// reader where simdjson is not built in and the measure of the fast one.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "results/ResultRecord.h"

namespace zorvin {

namespace {

using Json = nlohmann::ordered_json;

// Whole numbers are taken only as JSON integers within the target's range: the library's own
// conversion casts a float such as 5e77 straight to an integer, which is undefined.
template <typename T>
T wholeNumber(const Json& value) {
    if (!value.is_number_integer()) {
        throw std::invalid_argument("not a whole number");
    }
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // Compared as unsigned before the cast: for an int, 3000000000 is above 2147483647 and is
        // refused, where the cast alone would give a wrong number.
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

template <typename T>
T valueOf(const Json& value) {
    // bool counts as integral in C++ but is no JSON number, so it goes to the library's get, which
    // throws for anything but true or false.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        return wholeNumber<T>(value);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        // The library can also loop over a lone value or an object's values, so without this test
        // 3 would pass as the list [3].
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
    // Neither exception type is a runtime_error, the one kind parseJsonLinePortable catches, so
    // both are turned into one here, with the key's name in it.
    try {
        return valueOf<T>(*it);
    } catch (const Json::exception&) {
        throw std::runtime_error(std::string("\"") + key + "\" is not of its kind");
    } catch (const std::invalid_argument&) {
        throw std::runtime_error(std::string("\"") + key + "\" is not of its kind");
    }
}

// Missing and null both give the fallback, but a value of the wrong kind still refuses the record
// through required.
template <typename T>
T optional(const Json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    return required<T>(object, key);
}

int count(const Json& object, const char* key) {
    const int n = required<int>(object, key);
    if (n < 0) {
        throw std::runtime_error(std::string("\"") + key + "\" is negative");
    }
    return n;
}

RecordedGap gapFrom(const Json& item) {
    // find on a non-object reports a key as missing, so without this test the item 5 would be
    // refused for having no "gap".
    if (!item.is_object()) {
        throw std::runtime_error("a gap outcome is not an object");
    }
    RecordedGap gap;
    gap.gap = count(item, "gap");
    const auto outcome = gapOutcomeNamed(required<std::string>(item, "outcome"));
    if (!outcome) {
        throw std::runtime_error("unknown gap outcome");
    }
    gap.outcome = *outcome;
    gap.wrong = optional<std::vector<int>>(item, "wrong", {});
    gap.answer = optional<std::string>(item, "answer", "");
    return gap;
}

}  // namespace

// Fields are written into r as they are read, so after false r may hold a mix of this line and the
// one before; why is set only on false.
bool parseJsonLinePortable(std::string_view line, ResultRecord& r, std::string& why) {
    // The false turns a parse error into a discarded value instead of an exception. Text left
    // after the first value is an error too, so two records on one line are not JSON here.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        why = std::string(kNotJson);
        return false;
    }
    if (!j.is_object() || !j.contains("zorvin")) {
        why = "not a results record";
        return false;
    }
    try {
        // Checked before the other fields, so that a format 2 line is refused as newer and not for
        // some field it lacks.
        const int format = required<int>(j, "zorvin");
        if (format < 1) {
            why = "a record of format " + std::to_string(format) + ", which no program writes";
            return false;
        }
        if (format > kRecordFormat) {
            why =
                "a record of format " + std::to_string(format) + ", newer than this program reads";
            return false;
        }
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
        // r may still hold the last line's gaps. An empty list is kept as present, unlike a
        // missing or null one.
        r.gapOutcomes.reset();
        const auto gaps = j.find("gapOutcomes");
        if (gaps != j.end() && !gaps->is_null()) {
            if (!gaps->is_array()) {
                throw std::runtime_error("\"gapOutcomes\" is not a list");
            }
            // Filled aside, so that a bad item leaves r.gapOutcomes absent, not half filled.
            std::vector<RecordedGap> list;
            for (const Json& item : *gaps) {
                list.push_back(gapFrom(item));
            }
            r.gapOutcomes = std::move(list);
        }
        return true;
    } catch (const std::runtime_error& e) {
        why = e.what();
        return false;
    }
}

}  // namespace zorvin
