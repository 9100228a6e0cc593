/*
 * Turns the bytes of a key script into the key codes that the program reads. readKeyToken cuts one
 * token from the stream; parseKeyGroup splits a token at its joining plus signs and hands each
 * part to appendKey, which tries a key name, then a #N code, then a single character. A part that
 * fits none of these ends in bad, which throws, so a group gives all its codes or none.
 */
#include "displays/headless/KeyTokens.h"

#include <cstddef>
#include <cstdint>

#include "platform/KeySet.h"
#include "platform/SafeText.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

// A token is quoted escaped and shortened: it comes from outside and may be anything.
constexpr std::size_t kQuotedBytes = 60;

[[noreturn]] void bad(std::string_view part, std::string_view token, const char* why) {
    std::string message = "bad key token \"" + printableText(token, kQuotedBytes) + "\"";
    // The part is quoted only when it differs from the token, so a one-key token or a fault of the
    // whole group is not quoted twice.
    if (part != token) {
        message += " (at \"" + printableText(part, kQuotedBytes) + "\")";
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
    // Decoding moves i past one character, so "ab" stops at 1 of 2 bytes and is refused.
    if (cp < 0 || i != text.size()) {
        return std::nullopt;
    }
    return static_cast<char32_t>(cp);
}

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (decodeUtf8(text, i) < 0) {
            return false;
        }
    }
    return true;
}

void appendKey(std::vector<int>& codes, std::string_view part, std::string_view token) {
    if (part == "snap") {
        bad(part, token, "\"snap\" is not a key and cannot be part of a group");
    }
    if (const keys::NamedKey* key = keys::keyOfToken(part)) {
        // The prefix goes in before the key's own code, because the display hands out codes from
        // the front of its queue.
        if (key->extended) {
            codes.push_back(keys::kExtended);
        }
        codes.push_back(key->code);
        return;
    }
    // A lone "#" is too short for a code and falls through to the single characters, where it
    // types 35.
    if (part.size() >= 2 && part[0] == '#') {
        const std::string_view digits = part.substr(1);
        // At most three digits keep value within 999, so the sum below cannot overflow. Leading
        // zeros count: "#065" gives 65, but "#0065" is refused.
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
        // parseKeyGroup never cuts an empty part, so there is a first byte to look at. It only
        // helps to choose the message; the part is refused either way.
        const auto lead = static_cast<unsigned char>(part[0]);
        bad(part, token,
            lead >= 0x80 && !validUtf8(part)
                ? "not valid UTF-8 (a character is written in its one shortest UTF-8 form)"
                : "not a key name, a single character or #N");
    }
    if (*cp > 32 && *cp < 127) {
        codes.push_back(static_cast<int>(*cp));
        return;
    }
    if (*cp >= U'\u05D0' && *cp <= U'\u05EA') {
        codes.push_back(unicodeToCp862(*cp));
        return;
    }
    bad(part, token, "only printable ASCII and Hebrew letters stand for themselves; use #N");
}

bool isScriptSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool readKeyToken(std::istream& in, std::string& token, bool atStart) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    token.clear();
    // Reading goes straight to the buffer, so the end and error bits must be set by hand below;
    // the caller tells a failed read from the end of the script by them.
    std::streambuf* buf = in.rdbuf();
    if (!in.good() || buf == nullptr) {
        return false;
    }
    const auto eof = std::char_traits<char>::eof();
    for (;;) {
        int c = eof;
        try {
            // The blank that ends a token is left in the stream, as the stream's own >> does.
            c = buf->sgetc();
            if (c != eof && !(isScriptSpace(c) && !token.empty())) {
                buf->sbumpc();
            }
        } catch (...) {
            in.setstate(std::ios::badbit);
            return false;
        }
        if (c == eof) {
            in.setstate(std::ios::eofbit);
            break;
        }
        if (isScriptSpace(c)) {
            if (token.empty()) {
                continue;
            }
            break;
        }
        // Tested before the byte is added: a token of exactly 4096 bytes passes and the next byte
        // throws.
        if (token.size() == kMaxKeyToken) {
            bad(token, token, "longer than 4096 bytes");
        }
        token.push_back(static_cast<char>(c));
        if (atStart && token == kByteOrderMark) {
            token.clear();
            atStart = false;
        }
    }
    return !token.empty();
}

std::vector<int> parseKeyGroup(std::string_view token) {
    std::vector<int> codes;
    std::size_t pos = 0;
    // A "+" where a key is expected is the plus key itself; any other "+" joins two keys.
    while (pos < token.size()) {
        std::size_t end = pos;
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
        // Only a plus key can leave another character here: "++a" gives {43, 97}, while "+a" is
        // refused because nothing joins its two keys.
        if (token[pos] != '+') {
            bad(token, token, "keys of a group are joined by \"+\"");
        }
        ++pos;
        if (pos == token.size()) {
            bad(token, token, "a group ends with \"+\"");
        }
    }
    // Reached with no codes only for an empty token, since each appendKey call adds a code or
    // throws.
    if (codes.empty()) {
        bad(token, token, "no key");
    }
    return codes;
}

}  // namespace zorvin
