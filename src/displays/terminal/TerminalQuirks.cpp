#include "displays/terminal/TerminalQuirks.h"

#include <string_view>

namespace zorvin {

namespace {

bool isSet(const EnvLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value != nullptr && *value != '\0';
}

bool startsWith(const char* text, std::string_view start) {
    return text != nullptr && std::string_view(text).substr(0, start.size()) == start;
}

// Only terminals that take the request or, where a setting forbids it, ignore it: xterm
// (where its window operations are allowed: allowWindowOps, off in Debian's build), VTE
// (GNOME Terminal, Xfce Terminal: it reaches the application as its resize-window signal),
// Konsole, mlterm and foot. Inside tmux or screen the variables are the outer terminal's, and
// the request would not size the pane; kitty ignores it, and mintty leaves full screen for it.
bool growsWhenAsked(const EnvLookup& lookup, const char* term) {
    if (isSet(lookup, "TMUX") || isSet(lookup, "STY") || startsWith(term, "screen") ||
        startsWith(term, "tmux") || startsWith(term, "xterm-kitty") ||
        isSet(lookup, "KITTY_WINDOW_ID")) {
        return false;
    }
    return isSet(lookup, "XTERM_VERSION") || isSet(lookup, "VTE_VERSION") ||
           isSet(lookup, "KONSOLE_VERSION") || isSet(lookup, "MLTERM") || startsWith(term, "foot");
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
    q.growsWhenAsked = growsWhenAsked(lookup, term);
    return q;
}

}  // namespace zorvin
