// The teacher's conversion between the two forms of a passage in the page: the native
// program's own code run on files that the page has written into the module's folder /work,
// answered as ToolAnswer.h says. It never waits, so the page may call it also while the drill
// is suspended. (The report is in ReportMain.cpp, a module of its own.)

#include <emscripten.h>

#include <optional>

#include "app/Convert.h"
#include "app/ToolAnswer.h"

extern "C" {

// The file written in the other form, as --convert writes it.
EMSCRIPTEN_KEEPALIVE const char* zorvin_convert(const char* input, const char* output) {
    return zorvin::web::guarded([input, output](std::ostream& out, std::ostream& err) {
        return zorvin::runConvert(input, output, std::nullopt, out, err);
    });
}
}
