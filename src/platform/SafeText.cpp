#include "platform/SafeText.h"

#include "text/Utf8.h"

namespace zorvin {

namespace {

// The marks and embeddings that make a bidi-aware terminal reorder the rest of the line: a name
// holding one would turn the message that quotes it around.
bool isBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// Length of the valid UTF-8 sequence of a printable character at text[i], or 0.
std::size_t printableSequence(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 >= 0x20 && b0 < 0x7F) {
        return 1;
    }
    if (b0 < 0x80) {
        return 0;
    }
    const Utf8Prefix p = utf8Prefix(text.substr(i));
    // U+0080..U+009F are the C1 controls.
    return p.kind == Utf8Prefix::Kind::Char && p.cp >= 0xA0 && !isBidiControl(p.cp) ? p.length : 0;
}

}  // namespace

std::string printableText(std::string_view bytes, std::size_t maxBytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = printableSequence(bytes, i);
        const std::size_t add = n > 0 ? n : 4;
        if (out.size() + add > maxBytes) {
            out += "...";
            return out;
        }
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out += "\\x";
            out.push_back(kDigits[b >> 4]);
            out.push_back(kDigits[b & 0x0F]);
            ++i;
        }
    }
    return out;
}

}  // namespace zorvin
