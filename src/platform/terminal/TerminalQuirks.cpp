#include "platform/terminal/TerminalQuirks.h"

#include <string_view>

namespace zorvin {

namespace {

bool isSet(const EnvLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

TerminalQuirks detectTerminalQuirks(const EnvLookup& lookup) {
    TerminalQuirks q;
    const char* term = lookup("TERM");
    // TERM is the terminal's own word; the other variables are inherited by every program a
    // terminal starts, a second terminal among them, so TERM is asked first.
    if (term != nullptr && std::string_view(term) == "xterm-kitty") {
        q.bidi = BidiFix::Kitty;
    } else if (isSet(lookup, "MLTERM")) {
        q.bidi = BidiFix::Mlterm;
    } else if (isSet(lookup, "KONSOLE_VERSION")) {
        q.bidi = BidiFix::Konsole;
    } else if (isSet(lookup, "KITTY_WINDOW_ID")) {
        q.bidi = BidiFix::Kitty;
    }
    q.takesF10 = isSet(lookup, "VTE_VERSION");
    return q;
}

}  // namespace zorvin
