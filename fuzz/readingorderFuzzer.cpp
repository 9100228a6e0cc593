// Any bytes as a reading-order file, and any code page 862 text through reading order and back:
// the conversion never fails, its notes name real lines and columns, and a visual line comes
// back from its reading-order form exactly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "passage/SourceText.h"

namespace {

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

std::size_t lineCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++n;
        }
    }
    return n + (!text.empty() && text.back() != '\n' && text.back() != '\r' ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const zorvin::TextKind kind :
         {zorvin::TextKind::Passage, zorvin::TextKind::Dictionary, zorvin::TextKind::Opening}) {
        for (const zorvin::TextEncoding encoding :
             {zorvin::TextEncoding::Utf8, zorvin::TextEncoding::Windows1255}) {
            const zorvin::VisualText v = zorvin::toVisualText(bytes, kind, encoding);
            const auto lines = static_cast<int>(lineCount(bytes));
            for (const zorvin::SourceNote& note : v.notes) {
                require(note.line >= 1 && note.line <= lines && note.column >= 1 &&
                        !note.message.empty());
            }
        }
    }
    // The bytes as a code page 862 text of lines: each comes back from reading order.
    std::string visual;
    std::size_t length = 0;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            visual += "\r\n";
            length = 0;
        } else if (c != 0 && c != 26 && length < 1000) {
            visual += c;
            ++length;
        }
    }
    if (!visual.empty() && visual.back() != '\n') {
        visual += "\r\n";
    }
    const std::string reading = zorvin::toReadingText(visual, zorvin::TextKind::Dictionary);
    const zorvin::VisualText back =
        zorvin::toVisualText(reading, zorvin::TextKind::Dictionary, zorvin::TextEncoding::Utf8);
    require(back.text == visual);
    require(back.notes.empty() || !back.notes.front().unusable);
    return 0;
}
