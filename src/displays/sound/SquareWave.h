#pragma once
// The speaker's square wave, as samples: whichever audio library plays it, the tone is the same.

#include <cstdint>

namespace zorvin {

class SquareWave {
  public:
    static constexpr std::int16_t kAmplitude = 6000;

    // hz for `frames` samples at `rate`, from the start of a period.
    void start(int hz, long frames, int rate) {
        remaining_ = frames;
        phase_ = 0;
        step_ = static_cast<double>(hz) / rate;
    }
    long remaining() const { return remaining_; }

    // The next n samples; silence once the tone is over.
    void fill(std::int16_t* out, long n) {
        for (long i = 0; i < n; ++i) {
            if (remaining_ > 0) {
                out[i] = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
                phase_ += step_;
                if (phase_ >= 1.0) {
                    phase_ -= 1.0;
                }
                --remaining_;
            } else {
                out[i] = 0;
            }
        }
    }

  private:
    long remaining_ = 0;
    double phase_ = 0;
    double step_ = 0;
};

}  // namespace zorvin
