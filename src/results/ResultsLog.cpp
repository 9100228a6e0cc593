#include "results/ResultsLog.h"

#include "platform/AppendFile.h"
#include "platform/Host.h"
#include "platform/SafeText.h"

namespace zorvin {

std::string ResultsLog::openProblem() const {
    const std::string why = checkAppendable(path_);
    return why.empty() ? why : printableText(path_) + ": cannot write: " + why;
}

void ResultsLog::append(const ExerciseRecord& record) {
    const ResultRecord line = toResultRecord(record, {localTimeNow(), pupil_, machine_});
    const std::string error = appendDurably(path_, toJsonLine(line));
    if (error.empty()) {
        return;
    }
    if (lost_ == 0) {
        firstError_ = error;
    }
    ++lost_;
}

std::string ResultsLog::failure() const {
    if (lost_ == 0) {
        return {};
    }
    std::string text = printableText(path_) + ": cannot write: " + firstError_;
    if (lost_ > 1) {
        text += " (" + std::to_string(lost_) + " results not kept)";
    } else {
        text += " (1 result not kept)";
    }
    return text;
}

}  // namespace zorvin
