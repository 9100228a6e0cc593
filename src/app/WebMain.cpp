// The web page's program: the drill on the passages that the page's host script put into the
// module's file system before start-up (/passages), with the support files in /support. The
// exported functions let the page redraw while the core waits, and let tests read the cells.

#include <emscripten.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/DrillRun.h"
#include "app/SupportDir.h"
#include "displays/headless/KeyTokens.h"
#include "displays/headless/ScreenDump.h"
#include "displays/web/WebPlatform.h"
#include "model/Program.h"
#include "platform/Host.h"
#include "results/PageRecord.h"
#include "results/ResultRecord.h"

namespace {

// The page calls back into the one running program while its core waits, and reads its last
// screen after it has ended, so both live for the whole life of the page.
std::unique_ptr<zorvin::WebPlatform> platform;
std::unique_ptr<zorvin::Program> program;
// The text last handed to the page; valid until the next call.
std::string answer;

}  // namespace

// NOLINTBEGIN: emscripten's macros define the imported functions.
// Its body is JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, zorvin_host_ended, (int code, const char* report),
      { Module.zorvinHost.ended(code, UTF8ToString(report)); });
EM_JS(void, zorvin_host_exercise_ended, (const char* record),
      { Module.zorvinHost.exerciseEnded(UTF8ToString(record)); });
EM_ASYNC_JS(void, zorvin_host_keep_record, (const char* line),
            { await Module.zorvinHost.keepRecord(UTF8ToString(line)); });
// clang-format on
// NOLINTEND

namespace {

// Each ended exercise's record, the one --results appends to its file, kept by the page in
// the browser before the results board is drawn.
std::function<void(const zorvin::ExerciseRecord&)> keepRecordsInPage(std::string pupil,
                                                                     std::string machine) {
    return [pupil = std::move(pupil),
            machine = std::move(machine)](const zorvin::ExerciseRecord& r) {
        const std::string line =
            zorvin::toJsonLine(zorvin::toResultRecord(r, {zorvin::localTimeNow(), pupil, machine}));
        zorvin_host_keep_record(line.c_str());
    };
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zorvin_refresh() {
    if (platform) {
        platform->present();
    }
}

// The screen in the headless display's dump form.
EMSCRIPTEN_KEEPALIVE const char* zorvin_dump() {
    answer = program ? zorvin::dumpScreen(program->screen) : std::string();
    return answer.c_str();
}

// All the cells drawn afresh: kPictureWidth x kPictureHeight RGBA pixels.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zorvin_fresh_picture() {
    return platform ? platform->freshPicture().data() : nullptr;
}

// The codes a key script's group types, separated by blanks, or "!" and the reason.
EMSCRIPTEN_KEEPALIVE const char* zorvin_key_group(const char* token) {
    try {
        answer.clear();
        for (const int code : zorvin::parseKeyGroup(token)) {
            answer += (answer.empty() ? "" : " ") + std::to_string(code);
        }
    } catch (const zorvin::BadKeyToken& e) {
        answer = std::string("!") + e.what();
    }
    return answer.c_str();
}
}

// The page starts the drill with the pupil's name and its own name, for the records.
int main(int argc, char** argv) {
    const std::string pupil = argc > 1 ? argv[1] : "";
    const std::string machine = argc > 2 ? argv[2] : "web page";
    platform = std::make_unique<zorvin::WebPlatform>();
    zorvin::DrillSetup setup;
    setup.directory = "/passages";
    setup.support = zorvin::supportFilesIn("/support");
    // Every ended exercise goes to the learning platform (when the page is in one), then into
    // the browser's records with what the platform answered, before its board.
    setup.exerciseEnded = [keep =
                               keepRecordsInPage(pupil, machine)](const zorvin::ExerciseRecord& r) {
        zorvin_host_exercise_ended(zorvin::pageRecordJson(r).c_str());
        keep(r);
    };
    // Notes (files left out of the list, say) go to the browser's console.
    setup.note = [](const std::string& note) { std::cerr << "zorvin: " << note << '\n'; };
    // The page has no command line, checks nothing before the start (its host put the files
    // in) and cannot end the run as the program's displays do: it keeps its display and the
    // program object, for the redraws and the last screen it asks for after the end.
    std::string report;
    const int code = zorvin::runDrill(
        setup, []() -> zorvin::Platform& { return *platform; }, report, &program);
    platform->finish(code);
    zorvin_host_ended(code, report.c_str());
    return code;
}
