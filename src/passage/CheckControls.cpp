#include "passage/CheckControls.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorvin {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The reading-order reader orders this many characters of a line and no more.
constexpr std::size_t kMaxOrderedLine = 1000;

std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The control characters that the bidirectional ordering treats as taking no place: C0 but
// the tab, the line and paragraph separators and the spaces, DEL, and C1 but NEL.
bool isDroppedControl(char32_t c) {
    return c <= 0x08 || (c >= 0x0E && c <= 0x1B) || (c >= 0x7F && c <= 0x9F && c != 0x85);
}

std::string_view controlName(char32_t c) {
    switch (c) {
        case 0x00:
            return " (NUL)";
        case 0x07:
            return " (BEL)";
        case 0x08:
            return " (backspace)";
        case 0x1B:
            return " (ESC)";
        case 0x7F:
            return " (DEL)";
        default:
            return "";
    }
}

// The embeddings, overrides and isolates, and the marks that end them.
std::string_view bidiControlName(char32_t c) {
    switch (c) {
        case 0x202A:
            return "left-to-right embedding";
        case 0x202B:
            return "right-to-left embedding";
        case 0x202C:
            return "pop directional formatting";
        case 0x202D:
            return "left-to-right override";
        case 0x202E:
            return "right-to-left override";
        case 0x2066:
            return "left-to-right isolate";
        case 0x2067:
            return "right-to-left isolate";
        case 0x2068:
            return "first strong isolate";
        case 0x2069:
            return "pop directional isolate";
        default:
            return {};
    }
}

// A whole line under one right-to-left override is the form in which a code page 862 line
// that reading order cannot hold is written out by the conversion: an editor shows it as it
// stands on the screen, so nothing is reordered by surprise.
bool isWholeLineOverride(const std::u32string& line) {
    if (line.size() < 2 || line.front() != U'\u202E' || line.back() != U'\u202C') {
        return false;
    }
    return std::none_of(line.begin() + 1, line.end() - 1,
                        [](char32_t c) { return !bidiControlName(c).empty(); });
}

// A Windows-1255 file's control bytes are read as the symbols of code page 862 (NUL as a blank),
// as in a code page 862 file; there they are the teacher's, here hardly ever.
void noteWindowsLine(std::string_view bytes, int lineNumber, FindingList& list) {
    for (std::size_t i = 0; i < std::min(bytes.size(), kMaxOrderedLine); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b != 0x7F) {
            continue;
        }
        const int column = static_cast<int>(i) + 1;
        list.add(FindingKind::Warning, lineNumber, column,
                 b == '\t'
                     ? std::string("a tab shows on the screen as a symbol, not as blanks; use "
                                   "blanks")
                     : "the control character " + hex(b) + std::string(controlName(b)) +
                           (b == 0 ? " shows on the screen as a blank; remove it"
                                   : " shows on the screen as a symbol; remove it"));
    }
}

void noteLine(std::string_view bytes, int lineNumber, TextEncoding encoding, FindingList& list) {
    if (encoding == TextEncoding::Windows1255) {
        noteWindowsLine(bytes, lineNumber, list);
        return;
    }
    std::u32string line = decodeLine(bytes, encoding);
    line.resize(std::min(line.size(), kMaxOrderedLine));
    const bool converted = isWholeLineOverride(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        const int column = static_cast<int>(i) + 1;
        if (isDroppedControl(c)) {
            list.add(FindingKind::Warning, lineNumber, column,
                     "the control character " + hex(c) + std::string(controlName(c)) +
                         " takes no place on the screen: the drill leaves it out without a "
                         "trace; remove it");
        } else if (const std::string_view name = bidiControlName(c); !name.empty() && !converted) {
            list.add(FindingKind::Warning, lineNumber, column,
                     "the bidirectional control " + hex(c) + " (" + std::string(name) +
                         ") takes no place on the screen, but turns the order of the text "
                         "around it: pupils may see its words in another order than written; "
                         "remove it");
        }
    }
}

// Where each line of text ends: CR, CR LF or LF.
template <typename OnLine>
void forEachLine(std::string_view text, OnLine onLine) {
    int number = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        onLine(text.substr(start, i - start), ++number);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        onLine(text.substr(start), ++number);
    }
}

// A code 26 with more than blanks and line ends after it: the end of an old editor's file
// before the teacher's last lines.
void noteEarlyEnd(std::string_view text, std::string_view rest, TextEncoding encoding,
                  FindingList& list) {
    if (rest.find_first_not_of(std::string_view("\r\n \t\x1a", 5)) == std::string_view::npos) {
        return;
    }
    int line = 1;
    std::size_t lineStart = 0;
    forEachLine(text, [&](std::string_view, int number) { line = number; });
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        ++line;
        lineStart = text.size();
    } else {
        lineStart = text.find_last_of("\r\n");
        lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    }
    const std::string_view before = text.substr(lineStart);
    const std::size_t column =
        (isReadingOrder(encoding) ? decodeLine(before, encoding).size() : before.size()) + 1;
    // The part of this line after it counts as the first line of the rest.
    int linesAfter = 0;
    forEachLine(rest, [&](std::string_view, int number) { linesAfter = number; });
    list.add(FindingKind::Warning, line, static_cast<int>(column),
             "a code 26 (Ctrl-Z) stands here, and the drill reads a file only up to it: what "
             "follows it, up to line " +
                 std::to_string(line + std::max(linesAfter, 1) - 1) + ", is never read; remove it");
}

}  // namespace

void noteHiddenCharacters(std::string_view bytes, const EncodingGuess& encoding,
                          FindingList& list) {
    if (encoding.byteOrderMark && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const std::size_t end = bytes.find(kEndOfText);
    const std::string_view text = bytes.substr(0, end);
    if (end != std::string_view::npos) {
        noteEarlyEnd(text, bytes.substr(end + 1), encoding.encoding, list);
    }
    if (!isReadingOrder(encoding.encoding)) {
        return;
    }
    forEachLine(text, [&](std::string_view line, int number) {
        noteLine(line, number, encoding.encoding, list);
    });
}

}  // namespace zorvin
