#pragma once
// The PC's blink: blinking characters are shown for half of each period and hidden for the
// other half, about twice a second.

#include <cstdint>

namespace zorvin::render {

inline constexpr int kBlinkHalfPeriodMs = 250;

// Whether blinking characters are shown at ms on a clock that started with them shown.
constexpr bool blinkShownAt(std::uint64_t ms) {
    return (ms / kBlinkHalfPeriodMs) % 2 == 0;
}

// Milliseconds from ms to the next change of the blink, 1 to kBlinkHalfPeriodMs.
constexpr int msToBlinkChange(std::uint64_t ms) {
    return kBlinkHalfPeriodMs - static_cast<int>(ms % kBlinkHalfPeriodMs);
}

}  // namespace zorvin::render
