#include "displays/terminal/TerminalType.h"

// term.h defines macros with everyday names (columns, lines), so it stays in this file alone.
#include <curses.h>
#include <term.h>

namespace zorvin {

bool terminalTypeKnown(int fd) {
    int status = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(nullptr, fd, &status) != OK) {
        return false;
    }
    TERMINAL* probe = set_curterm(saved);
    del_curterm(probe);
    return true;
}

}  // namespace zorvin
