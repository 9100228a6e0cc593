// The square wave as SDL's disk audio driver writes it: frequency from the zero crossings,
// length from the count of sounding samples.

#include "platform/terminal/ToneGenerator.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zorvin {
namespace {

struct Wave {
    long sounding = 0;
    long crossings = 0;
};

// Reads raw 16-bit samples in the host's byte order, one channel assumed. A missing or empty file
// gives a Wave of zeros, and an odd last byte is dropped because the read of a full sample fails.
Wave analyse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
        samples.push_back(s);
    }
    Wave w;
    int lastSign = 0;
    for (std::int16_t v : samples) {
        // Silence leaves lastSign alone: + 0 0 - counts as one crossing, + 0 + as none.
        if (v == 0) {
            continue;
        }
        ++w.sounding;
        const int sign = v > 0 ? 1 : -1;
        if (lastSign != 0 && sign != lastSign) {
            ++w.crossings;
        }
        lastSign = sign;
    }
    return w;
}

class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorvin-tone-XXXXXX";
        const int fd = ::mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // mkstemp has by now put the real name into tmpl, so the copy has to come after it.
        path_ = tmpl;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unlink(path_.c_str());
    }
    std::string path_;
};

struct ToneCase {
    int hz;
    int ms;
};

TEST_F(DiskAudio, SquareWaveHasTheAskedFrequencyAndLength) {
    for (const ToneCase t : {ToneCase{440, 300}, ToneCase{900, 400}, ToneCase{590, 200}}) {
        int rate = 0;
        {
            // The block destroys the generator before analyse opens the file; rate is copied out
            // because it is still needed then.
            ToneGenerator tone(false);
            tone.start(t.hz, t.ms);
            if (!tone.sounding()) {
                GTEST_SKIP() << "SDL has no disk audio driver here";
            }
            rate = tone.sampleRate();
            std::this_thread::sleep_for(std::chrono::milliseconds(t.ms));
            tone.idle();
        }
        const Wave w = analyse(path_);
        // At a rate of 44100, 300 ms makes 13230 samples, and the allowance of rate / 200 is 5 ms,
        // about 220 samples.
        const long want = static_cast<long>(t.ms) * rate / 1000;
        EXPECT_NEAR(static_cast<double>(w.sounding), static_cast<double>(want), rate / 200.0)
            << t.hz << " Hz for " << t.ms << " ms";
        // Two sign changes a period.
        const double hz =
            static_cast<double>(w.crossings) / 2.0 / (static_cast<double>(w.sounding) / rate);
        // 264 sign changes in 0.3 s give 440 Hz; one change more or less moves that by 1.7 Hz,
        // inside the 4.4 Hz allowed.
        EXPECT_NEAR(hz, t.hz, t.hz * 0.01) << t.hz << " Hz for " << t.ms << " ms";
    }
}

TEST_F(DiskAudio, MutedGeneratorWritesNothing) {
    ToneGenerator tone(true);
    tone.start(440, 100);
    EXPECT_FALSE(tone.sounding());
    tone.idle();
    // SetUp left the file empty, so a generator that writes nothing gives 0.
    EXPECT_EQ(analyse(path_).sounding, 0);
}

}  // namespace
}  // namespace zorvin
