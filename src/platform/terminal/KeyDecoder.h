#pragma once
// Turns the bytes a terminal sends for keys into the program's key codes: plain keys as their
// code, extended keys as 0 followed by the PC scan code, and UTF-8 letters (a Hebrew layout)
// as their code page 862 codes. A lone Esc is told from the start of a key sequence by time:
// when nothing follows it within kEscTimeoutMs it is the Esc key.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace zorvin {

class KeyDecoder {
  public:
    static constexpr int kEscTimeoutMs = 50;

    // Bytes read from the terminal at time nowMs (any monotonic millisecond clock).
    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Milliseconds until an unfinished sequence has to be taken as typed, or -1 when there is
    // none. Call expire() once that time has come.
    int msUntilExpiry(std::uint64_t nowMs) const;
    void expire(std::uint64_t nowMs);

    bool hasKey() const { return !codes_.empty(); }
    int nextKey();
    // Drops every code and every unfinished sequence.
    void clear();

  private:
    void decode(bool final);
    // Decodes one escape sequence at the front of pending_; returns false when it is unfinished.
    bool decodeEscape(bool final);
    bool decodeUtf8(bool final);
    void push(int code) { codes_.push_back(code); }
    void pushExtended(int scan) {
        codes_.push_back(0);  // the extended-key prefix
        codes_.push_back(scan);
    }

    std::string pending_;
    std::uint64_t pendingSince_ = 0;
    std::deque<int> codes_;
};

}  // namespace zorvin
