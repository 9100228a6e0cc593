#pragma once
// Whether terminfo knows the terminal named by TERM, found out without starting curses.

namespace zorvin {

bool terminalTypeKnown(int fd);

}  // namespace zorvin
