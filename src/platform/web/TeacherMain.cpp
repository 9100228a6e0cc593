// The teacher's tools in the page, each the native program's own code run on files that the
// page has written into the module's folder /work: the checker, the conversion between the
// two forms of a passage, and the report of results files. Each answers with a JSON object
// {"code": exit code, "out": what it printed, "err": its remarks}; valid until the next call.
// They never wait, so the page may call them also while the drill is suspended.

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Convert.h"
#include "app/Report.h"
#include "platform/Errors.h"

namespace {

std::string answer;

// The names are the files' own, relative to /work, so that every remark names the file as
// the teacher knows it.
bool inWork() {
    ::mkdir("/work", 0777);  // there already after the first call
    return ::chdir("/work") == 0;
}

const char* reply(int code, const std::string& out, const std::string& err) {
    const nlohmann::json j = {{"code", code}, {"out", out}, {"err", err}};
    answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

template <typename Body>
const char* guarded(Body body) {
    std::ostringstream out;
    std::ostringstream err;
    int code = zorvin::exitcode::kFatal;
    try {
        if (!inWork()) {
            return reply(code, "", "the page's work folder is missing\n");
        }
        code = body(out, err);
    } catch (const std::bad_alloc&) {
        return reply(zorvin::exitcode::kOutOfMemory, out.str(), err.str() + "out of memory\n");
    } catch (const std::exception& e) {
        return reply(code, out.str(), err.str() + e.what() + "\n");
    }
    return reply(code, out.str(), err.str());
}

std::vector<std::string> lines(const char* text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string name; std::getline(in, name);) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace

extern "C" {

// The file written in the other form, as --convert writes it.
EMSCRIPTEN_KEEPALIVE const char* zorvin_convert(const char* input, const char* output) {
    return guarded([input, output](std::ostream& out, std::ostream& err) {
        return zorvin::runConvert(input, output, std::nullopt, out, err);
    });
}

// The report of the results files named one a line, as text or as CSV.
EMSCRIPTEN_KEEPALIVE const char* zorvin_report(const char* names, int csv) {
    return guarded([names, csv](std::ostream& out, std::ostream& err) {
        return zorvin::runReport(lines(names), csv != 0, out, err);
    });
}
}
