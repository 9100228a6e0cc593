#include "platform/web/PageRecords.h"

#include <emscripten.h>

#include <utility>

#include "app/ResultRecord.h"
#include "platform/Host.h"

// NOLINTBEGIN: emscripten's macro defines the imported function.
// Its body is JavaScript, which the formatter would break.
// clang-format off
EM_ASYNC_JS(void, zorvin_host_keep_record, (const char* line),
            { await Module.zorvinHost.keepRecord(UTF8ToString(line)); });
// clang-format on
// NOLINTEND

namespace zorvin {

std::function<void(const ExerciseRecord&)> keepRecordsInPage(std::string pupil,
                                                             std::string machine) {
    return [pupil = std::move(pupil), machine = std::move(machine)](const ExerciseRecord& r) {
        const std::string line = toJsonLine(toResultRecord(r, {localTimeNow(), pupil, machine}));
        zorvin_host_keep_record(line.c_str());
    };
}

}  // namespace zorvin
