#include "displays/terminal/KeyDecoder.h"

#include <array>

#include "platform/KeyCodes.h"
#include "text/Cp862.h"
#include "text/Utf8.h"

namespace zorvin {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// Longer "sequences" are noise; they are dropped rather than held for ever.
constexpr std::size_t kMaxSequence = 32;
// A terminal's answer in a control string (a colour report, say) is far shorter.
constexpr std::size_t kMaxControlString = 4096;

using Key = KeyDecoder::Key;

constexpr Key plain(int code) {
    return {Key::Kind::Plain, code};
}
constexpr Key extended(int scan) {
    return {Key::Kind::Extended, scan};
}

struct FinalKey {
    char final;
    Key key;
};

// ESC [ ... final and ESC O final: cursor keys in normal and application mode, Home and End
// in their xterm forms, F1-F4 as xterm and VT100 send them (modifier parameters ignored).
constexpr std::array<FinalKey, 11> kFinalKeys = {{
    {'A', extended(keys::kUp)},
    {'B', extended(keys::kDown)},
    {'C', extended(keys::kRight)},
    {'D', extended(keys::kLeft)},
    {'H', extended(keys::kHome)},
    {'F', extended(keys::kEnd)},
    {'P', extended(keys::kF1)},
    {'Q', extended(keys::kF2)},
    {'R', extended(keys::kF3)},
    {'S', extended(keys::kF4)},
    {'M', plain(keys::kEnter)},  // keypad Enter (application keypad)
}};

struct TildeKey {
    int number;
    int scan;
};

// ESC [ number ~ : the VT220 editing keys and function keys (rxvt's Home 7 and End 8 too).
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, keys::kHome}, {2, keys::kInsert}, {3, keys::kDelete}, {4, keys::kEnd},  {5, keys::kPgUp},
    {6, keys::kPgDn}, {7, keys::kHome},   {8, keys::kEnd},    {11, keys::kF1},  {12, keys::kF2},
    {13, keys::kF3},  {14, keys::kF4},    {15, keys::kF5},    {17, keys::kF6},  {18, keys::kF7},
    {19, keys::kF8},  {20, keys::kF9},    {21, keys::kF10},   {23, keys::kF11}, {24, keys::kF12},
}};

// ESC [ [ letter: the Linux console's F1-F5.
constexpr std::array<FinalKey, 5> kLinuxConsoleKeys = {{
    {'A', extended(keys::kF1)},
    {'B', extended(keys::kF2)},
    {'C', extended(keys::kF3)},
    {'D', extended(keys::kF4)},
    {'E', extended(keys::kF5)},
}};

struct PlainKey {
    unsigned char byte;
    Key key;
};

// Single bytes that stand for another key. Code 0
// (Ctrl-Space) is dropped: it would start a false extended key.
constexpr std::array<PlainKey, 3> kPlainKeys = {{
    {'\n', plain(keys::kEnter)},
    {0x7F, plain(keys::kBackspace)},
    {0, Key{}},
}};

template <typename Table>
Key lookupFinal(const Table& table, char final) {
    for (const auto& k : table) {
        if (k.final == final) {
            return k.key;
        }
    }
    return {};
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC) and ESC ^ (PM) open a control string, which runs to
// ST (ESC \) or BEL.
bool opensControlString(char intro) {
    return intro == ']' || intro == 'P' || intro == '_' || intro == '^';
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    if (bytes.empty()) {
        return;
    }
    if (pending_.empty()) {
        pendingSince_ = nowMs;
    }
    pending_.append(bytes);
    decode(false);
    if (!pending_.empty()) {
        // What is left is an unfinished sequence that began with these bytes.
        pendingSince_ = nowMs;
    }
}

int KeyDecoder::msUntilExpiry(std::uint64_t nowMs) const {
    if (pending_.empty()) {
        return -1;
    }
    const std::uint64_t due = pendingSince_ + kEscTimeoutMs;
    return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void KeyDecoder::expire(std::uint64_t nowMs) {
    if (msUntilExpiry(nowMs) == 0) {
        decode(true);
    }
}

int KeyDecoder::nextKey() {
    return typed_.next();
}

void KeyDecoder::clear() {
    pending_.clear();
    typed_.clear();
}

void KeyDecoder::decode(bool final) {
    while (!pending_.empty()) {
        const auto b = static_cast<unsigned char>(pending_[0]);
        if (b == static_cast<unsigned char>(kEsc)) {
            if (!decodeEscape(final)) {
                return;
            }
            continue;
        }
        if (b >= 0x80) {
            if (!decodeUtf8(final)) {
                return;
            }
            continue;
        }
        pending_.erase(0, 1);
        Key key = plain(b);
        for (const auto& k : kPlainKeys) {
            if (k.byte == b) {
                key = k.key;
            }
        }
        pushKey(key);
    }
}

void KeyDecoder::pushKey(const Key& key) {
    if (key.kind == Key::Kind::Plain) {
        push(key.code);
    } else if (key.kind == Key::Kind::Extended) {
        pushExtended(key.code);
    }
}

bool KeyDecoder::plainEsc() {
    pending_.erase(0, 1);
    push(keys::kEsc);
    return true;
}

bool KeyDecoder::decodeEscape(bool final) {
    // A lone Esc, or Esc followed by something that starts no sequence, is the Esc key.
    if (pending_.size() < 2) {
        return final ? plainEsc() : false;
    }
    const char intro = pending_[1];
    if (intro == '[' || intro == 'O') {
        return decodeKeySequence(final);
    }
    if (opensControlString(intro)) {
        return swallowControlString(final);
    }
    return plainEsc();
}

bool KeyDecoder::swallowControlString(bool final) {
    for (std::size_t i = 2; i < pending_.size(); ++i) {
        if (pending_[i] == kBel) {
            pending_.erase(0, i + 1);
            return true;
        }
        if (pending_[i] == kEsc && i + 1 < pending_.size() && pending_[i + 1] == '\\') {
            pending_.erase(0, i + 2);
            return true;
        }
    }
    if (pending_.size() > kMaxControlString) {
        pending_.clear();
        return true;
    }
    if (!final) {
        return false;
    }
    // Time is up. Esc and the introducer alone were typed as keys; anything longer is a
    // terminal's answer cut short, and none of it is a key.
    if (pending_.size() == 2) {
        return plainEsc();
    }
    pending_.clear();
    return true;
}

bool KeyDecoder::decodeKeySequence(bool final) {
    const char intro = pending_[1];
    std::size_t i = 2;
    const bool linuxConsole = intro == '[' && pending_.size() > 2 && pending_[2] == '[';
    if (linuxConsole) {
        i = 3;
    }
    // Parameter and intermediate bytes, then one final byte.
    while (i < pending_.size()) {
        const auto c = static_cast<unsigned char>(pending_[i]);
        if (c >= 0x40 && c <= 0x7E) {
            break;
        }
        if (c < 0x20 || c > 0x7E) {
            // Not a sequence after all: the Esc key, then the bytes that followed as typed.
            return plainEsc();
        }
        ++i;
    }
    if (i >= pending_.size()) {
        if (pending_.size() > kMaxSequence) {
            pending_.clear();
            return true;
        }
        return final ? plainEsc() : false;
    }
    const char finalByte = pending_[i];
    const std::string params = pending_.substr(linuxConsole ? 3 : 2, i - (linuxConsole ? 3 : 2));
    pending_.erase(0, i + 1);

    Key key;
    if (linuxConsole) {
        key = lookupFinal(kLinuxConsoleKeys, finalByte);
    } else if (finalByte == '~' && intro == '[') {
        int number = 0;
        for (char c : params) {
            if (c < '0' || c > '9') {
                break;
            }
            number = number * 10 + (c - '0');
            if (number > 1000) {
                break;
            }
        }
        for (const auto& k : kTildeKeys) {
            if (k.number == number) {
                key = extended(k.scan);
            }
        }
    } else {
        key = lookupFinal(kFinalKeys, finalByte);
    }
    pushKey(key);
    // Any other complete sequence (a key the program has no use for, a terminal report) is
    // swallowed whole, so none of its bytes arrive as keys.
    return true;
}

bool KeyDecoder::decodeUtf8(bool final) {
    const Utf8Prefix p = utf8Prefix(pending_);
    if (p.kind == Utf8Prefix::Kind::Truncated && !final) {
        return false;  // the rest of the character is still on its way
    }
    // A stray continuation byte, an invalid lead or a sequence cut short is dropped as far as it
    // came; so is an overlong or out-of-range one, which no terminal sends for a typed glyph.
    pending_.erase(0, p.length);
    if (p.kind == Utf8Prefix::Kind::Char) {
        const int code = unicodeToCp862(p.cp);
        // Only characters above ASCII: a typed glyph must never become a control code.
        if (code >= 128) {
            push(code);
        }
    }
    return true;
}

}  // namespace zorvin
