#pragma once
// Reading the in-memory screen back in tests.

#include <string>

#include "screen/Screen.h"
#include "text/Cp862.h"

namespace zorvin::test {

// Characters of screen row `row` from column `from` to `to` (1-based, inclusive), as code page
// 862 bytes.
inline std::string rowText(const Screen& s, int row, int from = 1, int to = -1) {
    if (to < 0) {
        to = s.width();
    }
    std::string out;
    for (int c = from; c <= to; ++c) {
        out.push_back(static_cast<char>(s.charAt(c, row)));
    }
    return out;
}

// The same in UTF-8, for readable failure messages.
inline std::string rowUtf8(const Screen& s, int row, int from = 1, int to = -1) {
    return cp862ToUtf8(rowText(s, row, from, to));
}

}  // namespace zorvin::test
