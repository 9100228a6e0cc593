#pragma once
// Keeps every ended exercise in the results file the teacher named, as the exercise hands it
// over. The file is opened once before the first screen, so that one that can never be written
// is told at once; a write that fails later never stops the pupil: it is remembered and told
// when the run ends.

#include <optional>
#include <string>

#include "platform/Result.h"
#include "results/ResultRecord.h"

namespace zorvin {

class ResultsLog {
  public:
    ResultsLog(std::string path, std::string pupil, std::string machine)
        : path_(std::move(path)), pupil_(std::move(pupil)), machine_(std::move(machine)) {}

    // Opens (or makes) the file to see that records can be added: "FILE: cannot write: REASON"
    // when they cannot.
    Outcome checkOpen() const;

    void append(const ExerciseRecord& record);

    // Whether every record was written; else "FILE: cannot write: REASON" for the first that
    // could not be kept, and how many were lost.
    Outcome kept() const;

  private:
    std::string path_;
    std::string pupil_;
    std::string machine_;
    // Why the first record was lost, when one was.
    std::optional<Failure> firstError_;
    int lost_ = 0;
};

}  // namespace zorvin
