#pragma once
// The displays' own clock: steady, so that waits and an exercise's time spent stay right when
// the wall clock is set.

#include <chrono>
#include <cstdint>

namespace zorvin {

inline std::uint64_t steadyUs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

inline std::uint64_t steadyMs() {
    return steadyUs() / 1000;
}

}  // namespace zorvin
