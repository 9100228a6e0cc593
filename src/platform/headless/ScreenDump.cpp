/*
 * Writes a screen out as text: a header line with the size, window, cursor and current attribute,
 * then the character rows in UTF-8, the attribute rows in hex, and a closing "end" line.
 */
#include "platform/headless/ScreenDump.h"

#include "screen/Cp862.h"
#include "screen/Screen.h"

namespace zorvin {

namespace {

// Two digits, high nibble first, so 0x1F gives "1F" and 7 gives "07"; bits above the low eight are
// dropped.
void appendHex(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[(value >> 4) & 0x0F]);
    out.push_back(kDigits[value & 0x0F]);
}

}  // namespace

std::string dumpScreen(const Screen& screen) {
    const int width = screen.width();
    std::string out;
    // Only a size hint: the string still grows if the cells need more than six bytes each.
    out.reserve(static_cast<std::size_t>(Screen::kRows) * static_cast<std::size_t>(width) * 6 +
                128);
    out += "screen " + std::to_string(width) + "x" + std::to_string(Screen::kRows);
    out += " window=" + std::to_string(screen.windowLeft()) + "," +
           std::to_string(screen.windowTop()) + "," + std::to_string(screen.windowRight()) + "," +
           std::to_string(screen.windowBottom());
    out += " cursor=" + std::to_string(screen.whereX()) + "," + std::to_string(screen.whereY());
    out += " attr=";
    appendHex(out, screen.currentAttr);
    out += '\n';
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= width; ++col) {
            appendUtf8(out, screen.charAt(col, row));
        }
        out += '\n';
    }
    for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= width; ++col) {
            appendHex(out, screen.attrAt(col, row));
        }
        out += '\n';
    }
    out += "end\n";
    return out;
}

}  // namespace zorvin
