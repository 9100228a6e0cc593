// Reading a record with simdjson: a district's millions of lines are read at several times the
// speed of the portable reader, to the same records and the same reasons for a refusal.

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "results/ResultRecord.h"

namespace zorvin {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

class Refused {
  public:
    explicit Refused(std::string why) : why_(std::move(why)) {}
    const std::string& why() const { return why_; }

  private:
    std::string why_;
};

std::string notOfItsKind(std::string_view key) {
    return "\"" + std::string(key) + "\" is not of its kind";
}

// Only JSON integers within an int's range, as the portable reader takes them.
template <typename T>
bool wholeNumber(const element& value, T& out) {
    if (value.type() == element_type::INT64) {
        const std::int64_t n = value.get_int64().value_unsafe();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
            return false;
        }
        out = static_cast<T>(n);
        return true;
    }
    if (value.type() == element_type::UINT64) {
        const std::uint64_t n = value.get_uint64().value_unsafe();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(n);
        return true;
    }
    return false;
}

template <typename T>
T number(const element& value, std::string_view key) {
    T n{};
    if (!wholeNumber(value, n)) {
        throw Refused(notOfItsKind(key));
    }
    return n;
}

// A field the record cannot do without, as a count.
int count(const element* value, std::string_view key) {
    if (value == nullptr) {
        throw Refused("no \"" + std::string(key) + "\"");
    }
    const int n = number<int>(*value, key);
    if (n < 0) {
        throw Refused("\"" + std::string(key) + "\" is negative");
    }
    return n;
}

bool absent(const element* value) {
    return value == nullptr || value->is_null();
}

void text(const element* value, std::string_view key, std::string& out) {
    if (absent(value)) {
        out.clear();
        return;
    }
    std::string_view s;
    if (value->get_string().get(s) != simdjson::SUCCESS) {
        throw Refused(notOfItsKind(key));
    }
    out.assign(s.data(), s.size());
}

bool sameKey(std::string_view key, std::string_view name) {
    return key.size() == name.size() && std::memcmp(key.data(), name.data(), key.size()) == 0;
}

// The fields of an object that the record knows; the last of a name that appears twice wins,
// as with the portable reader. The program writes the fields in the order of names, so each
// is looked for first where the one before it was found.
template <std::size_t N>
std::array<const element*, N> fieldsOf(const simdjson::dom::object& object,
                                       const std::array<std::string_view, N>& names,
                                       std::array<element, N>& store) {
    std::array<const element*, N> found{};
    std::size_t next = 0;
    for (const auto field : object) {
        for (std::size_t tried = 0, k = next; tried < N; ++tried, k = k + 1 == N ? 0 : k + 1) {
            if (sameKey(field.key, names[k])) {
                store[k] = field.value;
                found[k] = &store[k];
                next = k + 1 == N ? 0 : k + 1;
                break;
            }
        }
    }
    return found;
}

enum Field : std::size_t {
    kZorvin,
    kTime,
    kPupil,
    kMachine,
    kFile,
    kTitle,
    kFinished,
    kGaps,
    kFirstTry,
    kSecondTry,
    kMissed,
    kGrade,
    kTimeSpentMs,
    kGapOutcomes,
    kFieldCount
};

constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "zorvin", "time",     "pupil",     "machine", "file",  "title",       "finished",
    "gaps",   "firstTry", "secondTry", "missed",  "grade", "timeSpentMs", "gapOutcomes"};

constexpr std::array<std::string_view, 4> kGapFieldNames = {"gap", "outcome", "wrong", "answer"};

void gapFrom(const element& item, RecordedGap& gap) {
    simdjson::dom::object object;
    if (item.get_object().get(object) != simdjson::SUCCESS) {
        throw Refused("a gap outcome is not an object");
    }
    std::array<element, 4> store;
    const auto f = fieldsOf(object, kGapFieldNames, store);
    gap.gap = count(f[0], "gap");
    std::string_view outcome;
    if (f[1] == nullptr) {
        throw Refused("no \"outcome\"");
    }
    if (f[1]->get_string().get(outcome) != simdjson::SUCCESS) {
        throw Refused(notOfItsKind("outcome"));
    }
    const auto named = gapOutcomeNamed(outcome);
    if (!named) {
        throw Refused("unknown gap outcome");
    }
    gap.outcome = *named;
    gap.wrong.clear();
    if (!absent(f[2])) {
        simdjson::dom::array list;
        if (f[2]->get_array().get(list) != simdjson::SUCCESS) {
            throw Refused(notOfItsKind("wrong"));
        }
        for (const element w : list) {
            gap.wrong.push_back(number<int>(w, "wrong"));
        }
    }
    text(f[3], "answer", gap.answer);
}

}  // namespace

static_assert(kLineRoom >= simdjson::SIMDJSON_PADDING);

bool parseJsonLineFast(std::string_view line, ResultRecord& r, std::string& why, bool roomAfter) {
    // One parser for the thread, reused from line to line: its buffers grow to the longest
    // line and stay.
    thread_local simdjson::dom::parser parser;
    thread_local std::string padded;
    const char* at = line.data();
    if (!roomAfter) {
        // simdjson reads a little past the text's end: a copy with room after it.
        padded.assign(line.data(), line.size());
        padded.append(simdjson::SIMDJSON_PADDING, ' ');
        at = padded.data();
    }
    element document;
    if (parser.parse(at, line.size(), false).get(document) != simdjson::SUCCESS) {
        why = std::string(kNotJson);
        return false;
    }
    simdjson::dom::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS) {
        why = "not a results record";
        return false;
    }
    std::array<element, kFieldCount> store;
    const auto f = fieldsOf(object, kFieldNames, store);
    if (f[kZorvin] == nullptr) {
        why = "not a results record";
        return false;
    }
    try {
        const int format = number<int>(*f[kZorvin], "zorvin");
        if (format < 1) {
            why = "a record of format " + std::to_string(format) + ", which no program writes";
            return false;
        }
        if (format > kRecordFormat) {
            why =
                "a record of format " + std::to_string(format) + ", newer than this program reads";
            return false;
        }
        text(f[kTime], "time", r.time);
        text(f[kPupil], "pupil", r.pupil);
        text(f[kMachine], "machine", r.machine);
        text(f[kFile], "file", r.file);
        text(f[kTitle], "title", r.title);
        r.finished = false;
        if (!absent(f[kFinished]) &&
            f[kFinished]->get_bool().get(r.finished) != simdjson::SUCCESS) {
            throw Refused(notOfItsKind("finished"));
        }
        r.gaps = count(f[kGaps], "gaps");
        r.firstTry = count(f[kFirstTry], "firstTry");
        r.secondTry = count(f[kSecondTry], "secondTry");
        r.missed = count(f[kMissed], "missed");
        r.grade = count(f[kGrade], "grade");
        r.timeSpentMs =
            absent(f[kTimeSpentMs]) ? 0 : number<std::int64_t>(*f[kTimeSpentMs], "timeSpentMs");
        if (absent(f[kGapOutcomes])) {
            r.gapOutcomes.reset();
            return true;
        }
        simdjson::dom::array list;
        if (f[kGapOutcomes]->get_array().get(list) != simdjson::SUCCESS) {
            throw Refused("\"gapOutcomes\" is not a list");
        }
        if (!r.gapOutcomes) {
            r.gapOutcomes.emplace();
        }
        // The gaps of the last record keep their room for this one's.
        std::vector<RecordedGap>& gaps = *r.gapOutcomes;
        std::size_t n = 0;
        for (const element item : list) {
            if (n == gaps.size()) {
                gaps.emplace_back();
            }
            gapFrom(item, gaps[n]);
            ++n;
        }
        gaps.resize(n);
        return true;
    } catch (const Refused& e) {
        why = e.why();
        return false;
    }
}

}  // namespace zorvin
