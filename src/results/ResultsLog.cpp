/*
 * Writes each ended exercise as one line to the results file and counts failures instead of
 * raising them, for kept to report at the end.
 */
#include "results/ResultsLog.h"

#include "platform/AppendFile.h"
#include "platform/Host.h"
#include "platform/SafeText.h"

namespace zorvin {

Outcome ResultsLog::checkOpen() const {
    const Outcome appendable = checkAppendable(path_);
    if (!appendable) {
        return appendable.failure().about(printableText(path_) + ": cannot write");
    }
    return {};
}

void ResultsLog::append(const ExerciseRecord& record) {
    const ResultRecord line = toResultRecord(record, {localTimeNow(), pupil_, machine_});
    const Outcome appended = appendDurably(path_, toJsonLine(line));
    if (appended) {
        return;
    }
    // Only the first failure's reason is kept; later ones just add to the count.
    if (lost_ == 0) {
        firstError_ = appended.failure();
    }
    ++lost_;
}

Outcome ResultsLog::kept() const {
    if (lost_ == 0) {
        return {};
    }
    const std::string howMany =
        lost_ > 1 ? " (" + std::to_string(lost_) + " results not kept)" : " (1 result not kept)";
    // lost_ above 0 means append has set firstError_.
    return firstError_->about(printableText(path_) + ": cannot write").adding(howMany);
}

}  // namespace zorvin
