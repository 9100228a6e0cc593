#pragma once
// One line of the results file: an ended exercise with who did it, where and when, its texts in
// UTF-8 reading order. The file holds one JSON object per line (JSON Lines).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ExerciseRecord.h"

namespace zorvin {

struct RecordedGap {
    int gap = 0;
    GapOutcome outcome = GapOutcome::NotReached;
    std::vector<int> wrong;  // wrong answers chosen, by their number in the passage file
    std::string answer;      // the right answer, in reading order
};

struct ResultRecord : ExerciseFigures {
    std::string time;  // local time of the end, ISO 8601
    std::string pupil;
    std::string machine;
    std::string file;   // the passage file as the program opened it
    std::string title;  // in reading order
    // Absent in records written before gap outcomes were kept.
    std::optional<std::vector<RecordedGap>> gapOutcomes;
};

struct RecordContext {
    std::string time;
    std::string pupil;
    std::string machine;
};

ResultRecord toResultRecord(const ExerciseRecord& record, const RecordContext& context);

// The record as one line of JSON, ending with "\n". Bytes that are not UTF-8 in names become
// U+FFFD.
std::string toJsonLine(const ResultRecord& record);

// Every line of the file begins with this, so that a record can be found again after a cut one.
inline constexpr std::string_view kRecordStart = "{\"zorvin\":";

// A gap outcome by its name in the file ("firstTry", "secondTry", "missed", "notReached").
std::optional<GapOutcome> gapOutcomeNamed(std::string_view name);

// The reason given for a line that is not JSON at all (a record cut off is one).
inline constexpr std::string_view kNotJson = "not JSON";

// The newest record format; a reader takes every version from 1 up to it.
inline constexpr int kRecordFormat = 1;

// A line of the file (without its line end) back into a record; nullopt when it is not one, with
// why saying what is wrong. Records whose figures cannot be (see figuresProblem) are refused.
std::optional<ResultRecord> parseJsonLine(std::string_view line, std::string& why);

// Readable bytes after a line's end that let a reader take the line where it lies instead of
// copying it first (simdjson reads a little past the end; what the bytes hold does not matter).
inline constexpr std::size_t kLineRoom = 64;

// As parseJsonLine into a record kept from line to line, so that its texts keep their room:
// false, with why, when the line is not a record. roomAfter: kLineRoom bytes after the line
// may be read.
bool parseJsonLine(std::string_view line, ResultRecord& into, std::string& why,
                   bool roomAfter = false);

// The line read by the JSON library that also writes the records: the reader where no faster
// one is built in, and the measure the faster one is held to.
bool parseJsonLinePortable(std::string_view line, ResultRecord& into, std::string& why);

// As parseJsonLinePortable with simdjson, where the program is built with it
// (ZORVIN_HAVE_SIMDJSON): the same records and reasons, several times as fast.
bool parseJsonLineFast(std::string_view line, ResultRecord& into, std::string& why,
                       bool roomAfter = false);

// What makes a record's figures impossible (more tries than gaps, a grade above 100, a gap
// outcome of a gap the passage does not have), or empty when they can be.
std::string figuresProblem(const ResultRecord& record);

}  // namespace zorvin
