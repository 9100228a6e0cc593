#pragma once
// Turns the bytes a terminal sends for keys into the program's key codes: plain keys as their
// code, extended keys as 0 followed by the PC scan code, and UTF-8 letters (a Hebrew layout)
// as their code page 862 codes, every key one of the set in platform/KeySet.h; the codes go
// through TypedKeys, which puts F1 and F10 for their stand-ins. A lone Esc is told from the start
// of a key sequence by time: when nothing follows it within kEscTimeoutMs it is the Esc key. A
// terminal's control strings (OSC, DCS, APC, PM: an answer to a colour query, say) are swallowed
// whole, up to ST or BEL.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/KeyCodes.h"
#include "platform/TypedKeys.h"

namespace zorvin {

class KeyDecoder {
  public:
    // What a byte or a sequence stands for: nothing, a plain code, or an extended key.
    struct Key {
        enum class Kind { None, Plain, Extended };
        Kind kind = Kind::None;
        int code = 0;  // the plain code, or the extended key's scan code
    };

    static constexpr int kEscTimeoutMs = 50;

    // Bytes read from the terminal at time nowMs (any monotonic millisecond clock).
    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Milliseconds until an unfinished sequence has to be taken as typed, or -1 when there is
    // none. Call expire() once that time has come.
    int msUntilExpiry(std::uint64_t nowMs) const;
    void expire(std::uint64_t nowMs);

    bool hasKey() const { return !typed_.empty(); }
    int nextKey();
    // Drops every code and every unfinished sequence.
    void clear();

  private:
    void decode(bool final);
    // Each decodes what starts at the front of pending_ (an Esc, a cursor or function key
    // sequence, a control string, a UTF-8 letter) and returns false when it is unfinished.
    bool decodeEscape(bool final);
    bool decodeKeySequence(bool final);
    bool swallowControlString(bool final);
    bool plainEsc();
    bool decodeUtf8(bool final);
    void pushKey(const Key& key);
    void push(int code) { typed_.type(code); }
    void pushExtended(int scan) {
        typed_.type(keys::kExtended);
        typed_.type(scan);
    }

    std::string pending_;
    std::uint64_t pendingSince_ = 0;
    TypedKeys typed_;
};

}  // namespace zorvin
