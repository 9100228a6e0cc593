/*
 * Translates one token of a key script into the codes the program would read. parseKeyGroup splits
 * the token at its joining "+" signs and hands each part to appendKey, which tries a key name,
 * then "#" with a number, then a single character. All codes of a group go into one list in order:
 * "F1+a" gives 0, 0x3B, 97. Whatever fits none of the forms ends in bad(), which throws
 * BadKeyToken, so no partial list is returned.
 */
#include "platform/headless/KeyTokens.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/Cp862.h"

namespace zorvin {

namespace {

struct NamedKey {
    std::string_view name;
    int first;
    int second;  // -1: a single code
};

constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"Enter", 13, -1},    {"Esc", 27, -1},   {"Space", 32, -1},  {"Tab", 9, -1},
    {"Backspace", 8, -1}, {"F1", 0, 0x3B},   {"F2", 0, 0x3C},    {"F3", 0, 0x3D},
    {"F4", 0, 0x3E},      {"F5", 0, 0x3F},   {"F6", 0, 0x40},    {"F7", 0, 0x41},
    {"F8", 0, 0x42},      {"F9", 0, 0x43},   {"F10", 0, 0x44},   {"Up", 0, 0x48},
    {"Down", 0, 0x50},    {"Left", 0, 0x4B}, {"Right", 0, 0x4D}, {"Home", 0, 0x47},
    {"End", 0, 0x4F},     {"PgUp", 0, 0x49}, {"PgDn", 0, 0x51},
}};

[[noreturn]] void bad(std::string_view part, std::string_view token, const char* why) {
    std::string message = "bad key token \"" + std::string(token) + "\"";
    // The part is named only when it is not the whole token, so "a+xyz" reports both and "xyz"
    // just itself.
    if (part != token) {
        message += " (at \"" + std::string(part) + "\")";
    }
    message += ": ";
    message += why;
    throw BadKeyToken(message);
}

// The one Unicode character that text holds, when it holds exactly one in UTF-8.
std::optional<char32_t> singleCharacter(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t i = 0;
    const long cp = decodeUtf8(text, i);
    // Leftover bytes mean more than one character, which makes a misspelt key name an error
    // instead of its first letter.
    if (cp < 0 || i != text.size()) {
        return std::nullopt;
    }
    return static_cast<char32_t>(cp);
}

void appendKey(std::vector<int>& codes, std::string_view part, std::string_view token) {
    // The script reader handles "snap" when it stands alone, so it gets here only as a part of a
    // group, as in "a+snap".
    if (part == "snap") {
        bad(part, token, "\"snap\" is not a key and cannot be part of a group");
    }
    for (const NamedKey& key : kNamedKeys) {
        // Names must match exactly, case included: "enter" is no key.
        if (key.name == part) {
            codes.push_back(key.first);
            if (key.second >= 0) {
                codes.push_back(key.second);
            }
            return;
        }
    }
    // A lone "#" is too short for this form and falls through to the single characters, giving 35.
    if (part.size() >= 2 && part[0] == '#') {
        const std::string_view digits = part.substr(1);
        // Three digits at most keep value at 999 or below, so it cannot overflow; "#300" gets past
        // this and is refused by the range check after the loop.
        if (digits.size() > 3) {
            bad(part, token, "a code is a number from 0 to 255");
        }
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                bad(part, token, "a code is a number from 0 to 255");
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255) {
            bad(part, token, "a code is a number from 0 to 255");
        }
        codes.push_back(value);
        return;
    }
    const auto cp = singleCharacter(part);
    if (!cp) {
        bad(part, token, "not a key name, a single character or #N");
    }
    // Space (32) is left out and is written by its name; control codes need a name or "#N".
    if (*cp > 32 && *cp < 127) {
        codes.push_back(static_cast<int>(*cp));
        return;
    }
    // Alef to tav, final forms included, become their code page 862 codes, one code per letter.
    if (*cp >= U'\u05D0' && *cp <= U'\u05EA') {
        codes.push_back(unicodeToCp862(*cp));
        return;
    }
    bad(part, token, "only printable ASCII and Hebrew letters stand for themselves; use #N");
}

}  // namespace

std::vector<int> parseKeyGroup(std::string_view token) {
    std::vector<int> codes;
    std::size_t pos = 0;
    // A "+" where a key is expected is the plus key itself; any other "+" joins two keys.
    while (pos < token.size()) {
        std::size_t end = pos;
        // "+" alone is the plus key, and "a++" is a, a joiner, then the plus key.
        if (token[pos] == '+') {
            end = pos + 1;
        } else {
            end = token.find('+', pos);
            if (end == std::string_view::npos) {
                end = token.size();
            }
        }
        appendKey(codes, token.substr(pos, end - pos), token);
        pos = end;
        if (pos == token.size()) {
            break;
        }
        // Can fail only after a plus key, as in "+a", since any other part runs up to a "+" or the
        // end of the token.
        if (token[pos] != '+') {
            bad(token, token, "keys of a group are joined by \"+\"");
        }
        ++pos;
        if (pos == token.size()) {
            bad(token, token, "a group ends with \"+\"");
        }
    }
    // Reached with no codes only for an empty token, as each part either adds a code or throws.
    if (codes.empty()) {
        bad(token, token, "no key");
    }
    return codes;
}

}  // namespace zorvin
