// The report of results files in the page, the native program's own code run on files that
// the page has written into the module's folder /work, answered as ToolAnswer.h says. It is
// built into a module of its own, without the drill's pausing and with the machine's own
// exceptions, whose calls cost what they cost natively.

#include <emscripten.h>

#include "app/ToolAnswer.h"
#include "results/Report.h"

extern "C" {

// The report of the results files named one a line, as text or as CSV; its text beside the
// answer (see replyOutApart).
EMSCRIPTEN_KEEPALIVE const char* zorvin_report(const char* names, int csv) {
    return zorvin::web::guarded(
        [names, csv](std::ostream& out, std::ostream& err) {
            return zorvin::runReport(zorvin::web::lines(names), csv != 0, out, err);
        },
        zorvin::web::replyOutApart);
}
}
