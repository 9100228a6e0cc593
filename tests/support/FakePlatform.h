#pragma once
// A platform for unit tests: keys come from a queue, every other service is recorded.
// When the queue is empty and a key is needed, ScriptEnded is thrown, so a test that feeds
// too few keys fails loudly instead of hanging.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Platform.h"

namespace zorvin::test {

struct Tone {
    int hz;
    int ms;
    bool operator==(const Tone&) const = default;
};

class FakePlatform : public Platform {
  public:
    void attach(const Screen& screen) override { screen_ = &screen; }
    void setMode(int columns) override { modes.push_back(columns); }
    void hideCursor() override { ++cursorHides; }
    int readKey() override {
        if (keys.empty()) {
            throw ScriptEnded{};
        }
        const int k = keys.front();
        keys.pop_front();
        keysRead.push_back(k);
        return k;
    }
    bool keyWaiting() override {
        ++keyTests;
        return !keys.empty();
    }
    void delay(int ms) override {
        delays.push_back(ms);
        clock += static_cast<std::uint32_t>(ms);
    }
    void playTone(int hz, int ms) override {
        tones.push_back({hz, ms});
        clock += static_cast<std::uint32_t>(ms);
    }
    void bell() override { ++bells; }
    std::uint32_t clockMs() override { return clock; }
    void frameDrawn() override { ++frames; }

    // Queues keys: plain codes, or extended keys as {0, scan}.
    void type(std::initializer_list<int> codes) { keys.insert(keys.end(), codes); }
    void typeText(const std::string& bytes) {
        for (char c : bytes) {
            keys.push_back(static_cast<unsigned char>(c));
        }
    }

    const Screen* screen_ = nullptr;
    std::deque<int> keys;
    std::vector<int> keysRead;
    std::vector<int> modes;
    std::vector<int> delays;
    std::vector<Tone> tones;
    int cursorHides = 0;
    int keyTests = 0;
    int bells = 0;
    int frames = 0;
    std::uint32_t clock = 0;
};

// Key codes of extended keys, as the second code after 0.
namespace scan {
inline constexpr int kF1 = 0x3B;
inline constexpr int kF10 = 0x44;
inline constexpr int kUp = 0x48;
inline constexpr int kDown = 0x50;
inline constexpr int kLeft = 0x4B;
inline constexpr int kRight = 0x4D;
inline constexpr int kHome = 0x47;
inline constexpr int kEnd = 0x4F;
inline constexpr int kPgUp = 0x49;
inline constexpr int kPgDn = 0x51;
}  // namespace scan

inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;

}  // namespace zorvin::test
