#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Platform.h"

namespace zorvin {

// The in-memory backend for tests and automation: scripted keys, virtual clock, screen dumps
// on "snap", and an events log.
class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(std::istream& keys, std::ostream& screenOut, std::ostream* events);

    void attach(const Screen& screen) override { screen_ = &screen; }
    void setMode(int columns) override;
    void hideCursor() override {}
    int readKey() override;
    bool keyWaiting() override;
    void delay(int ms) override;
    void playTone(int hz, int ms) override;
    void bell() override;
    std::uint32_t clockMs() override { return clock_; }
    void frameDrawn() override {}

    // Writes "T exit CODE" to the events log.
    void finish(int exitCode);

private:
    std::istream& keys_;
    std::ostream& screenOut_;
    std::ostream* events_;
    const Screen* screen_ = nullptr;
    std::uint32_t clock_ = 0;
};

}  // namespace zorvin
