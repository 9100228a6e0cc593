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
#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "screen/Screen.h"

namespace zorvin::test {

struct Tone {
    int hz;
    int ms;
    bool operator==(const Tone&) const = default;
};

class FakePlatform : public Platform {
  public:
    // The fakes read the screen the program draws on, not only its view.
    void attach(const ScreenView& screen) override {
        screen_ = dynamic_cast<const Screen*>(&screen);
    }
    void setMode(int columns) override { modes.push_back(columns); }
    int readKey() override {
        noteWait();
        if (keys.empty()) {
            throw ScriptEnded{};
        }
        const int k = keys.front();
        keys.pop_front();
        keysRead.push_back(k);
        return k;
    }
    bool keyWaiting() override {
        noteWait();
        ++keyTests;
        return !keys.empty();
    }
    void delay(int ms) override {
        noteWait();
        delays.push_back(ms);
        clock += static_cast<std::uint32_t>(ms);
    }
    void playTone(int hz, int ms) override {
        noteWait();
        tones.push_back({hz, ms});
        clock += static_cast<std::uint32_t>(ms);
    }
    void bell() override { ++bells; }
    std::uint32_t clockMs() override { return clock; }
    void frameDrawn() override { ++frames; }
    bool keepsF10() const override { return f10Kept; }

    void noteWait() {
        if (screen_ != nullptr && screen_->cursor().visible) {
            ++waitsWithCursor;
        }
    }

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
    // Waits (where a display shows the screen) that found the cursor shown.
    int waitsWithCursor = 0;
    int keyTests = 0;
    int bells = 0;
    int frames = 0;
    std::uint32_t clock = 0;
    // Answers keepsF10: a display that keeps F10 for itself.
    bool f10Kept = false;
};

// Key codes of extended keys, as the second code after 0, and the plain keys the tests type.
namespace scan = ::zorvin::keys;
using keys::kEnter;
using keys::kEsc;

}  // namespace zorvin::test
