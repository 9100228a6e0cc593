#pragma once
// The program's one pseudo-random generator: a fixed initial state, so that the help frames
// at start-up are always the same, and uniform choices without modulo bias.

#include <cstdint>

namespace zorvin {

class Random {
  public:
    void seed(std::uint32_t value) {
        state_ = 0x853C49E6748FEA9BULL ^ (static_cast<std::uint64_t>(value) << 1);
        next();
    }

    std::uint32_t next() {
        // PCG32 (XSH RR).
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rot = static_cast<std::uint32_t>(old >> 59U);
        return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    }

    // A uniformly distributed integer from 0 to n - 1 (0 when n < 2).
    int below(int n) {
        if (n < 2) {
            return 0;
        }
        const auto range = static_cast<std::uint32_t>(n);
        const std::uint32_t limit = -range % range;  // 2^32 mod range
        std::uint32_t r = next();
        while (r < limit) {
            r = next();
        }
        return static_cast<int>(r % range);
    }

  private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0x4D595DF4D0F33173ULL;
};

}  // namespace zorvin
