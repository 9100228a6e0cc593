#include "results/ReportCells.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cwchar>

#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

bool plainAscii(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            return false;
        }
    }
    return true;
}

bool harmful(long cp) {
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
    // Embeddings and overrides, isolates, the marks of either direction and the Arabic letter
    // mark: each changes how the rest of the line is laid out.
    const bool bidi = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
                      cp == 0x200E || cp == 0x200F || cp == 0x061C;
    return control || bidi;
}

}  // namespace

std::string printable(std::string_view text) {
    if (plainAscii(text)) {
        return std::string(text);
    }
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = decodeUtf8(text, i);
        appendUtf8CodePoint(out, harmful(cp) ? kReplacement : static_cast<char32_t>(cp));
    }
    return out;
}

int cellWidth(std::string_view raw) {
    if (plainAscii(raw)) {
        return static_cast<int>(raw.size());
    }
    const std::string text = printable(raw);
    // wcwidth needs a UTF-8 character type, which the program's own locale may not have.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = decodeUtf8(text, i);
        int w = 1;
        if (utf8 != static_cast<locale_t>(0) && cp > 0x7F) {
            const locale_t previous = ::uselocale(utf8);
            w = ::wcwidth(static_cast<wchar_t>(cp));
            ::uselocale(previous);
            if (w < 0) {
                w = 1;
            }
        }
        width += w;
    }
    return width;
}

std::string whenText(std::string_view iso) {
    if (iso.size() >= 16 && iso[10] == 'T') {
        return std::string(iso.substr(0, 10)) + " " + std::string(iso.substr(11, 5));
    }
    return std::string(iso);
}

std::string durationText(std::int64_t ms) {
    const std::int64_t seconds = ms < 0 ? 0 : ms / 1000;
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = seconds / 60 % 60;
    const std::int64_t s = seconds % 60;
    // Written in place: a district's report has one for each of millions of rows.
    std::array<char, 32> text{};
    char* at = text.data();
    const auto two = [&at](std::int64_t v) {
        *at++ = static_cast<char>('0' + v / 10);
        *at++ = static_cast<char>('0' + v % 10);
    };
    at = std::to_chars(at, text.data() + text.size(), h > 0 ? h : m).ptr;
    if (h > 0) {
        *at++ = ':';
        two(m);
    }
    *at++ = ':';
    two(s);
    return std::string(text.data(), at);
}

}  // namespace zorvin
