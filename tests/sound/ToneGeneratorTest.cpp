// The square wave as SDL's disk audio driver writes it (frequency from the zero crossings,
// length from the count of sounding samples), and what the generator leaves in the process:
// the audio library mapped only once a tone sounds, no thread once the tones are over.

#include "platform/sound/ToneGenerator.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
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

// Whether the SDL2 library is mapped into this process.
bool audioLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libSDL2") != std::string::npos) {
            return true;
        }
    }
    return false;
}

long threadCount() {
    long n = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorvin-tone-XXXXXX";
        const int fd = ::mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        ::close(fd);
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
        const long want = static_cast<long>(t.ms) * rate / 1000;
        EXPECT_NEAR(static_cast<double>(w.sounding), static_cast<double>(want), rate / 200.0)
            << t.hz << " Hz for " << t.ms << " ms";
        // Two sign changes a period.
        const double hz =
            static_cast<double>(w.crossings) / 2.0 / (static_cast<double>(w.sounding) / rate);
        EXPECT_NEAR(hz, t.hz, t.hz * 0.01) << t.hz << " Hz for " << t.ms << " ms";
    }
}

TEST_F(DiskAudio, MutedGeneratorWritesNothingAndMapsNoAudioLibrary) {
    if (audioLibraryMapped()) {
        GTEST_SKIP() << "an earlier test in this process loaded the library";
    }
    ToneGenerator tone(true);
    tone.start(440, 100);
    EXPECT_FALSE(tone.sounding());
    EXPECT_FALSE(audioLibraryMapped());
    tone.idle();
    EXPECT_EQ(analyse(path_).sounding, 0);
    EXPECT_FALSE(audioLibraryMapped());
}

TEST_F(DiskAudio, LibraryIsLoadedAtTheFirstToneAndNoThreadOutlivesTheTune) {
    const long threadsBefore = threadCount();
    const bool mappedBefore = audioLibraryMapped();
    ToneGenerator tone(false);
    if (!mappedBefore) {
        EXPECT_FALSE(audioLibraryMapped()) << "nothing is loaded before the first tone";
    }
    for (int hz : {440, 660}) {
        tone.start(hz, 60);
        if (!tone.sounding()) {
            GTEST_SKIP() << "SDL has no disk audio driver here";
        }
        EXPECT_TRUE(audioLibraryMapped());
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        tone.idle();
        EXPECT_EQ(threadCount(), threadsBefore) << "after the tone of " << hz << " Hz";
    }
}

// Without a device nothing sounds, and the audio subsystem is shut down at once: SDL's device
// watcher would otherwise wake the program ten times a second for as long as it runs.
TEST(SoundDevices, NoDeviceLeavesNoThreadBehind) {
    for (const char* driver : {"no-such-driver", "alsa", "pulseaudio", "pipewire"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        const long threadsBefore = threadCount();
        {
            ToneGenerator tone(false);
            tone.start(440, 20);
            if (!tone.sounding()) {
                EXPECT_EQ(threadCount(), threadsBefore) << driver << ", before the key wait";
                tone.start(440, 20);  // no second try
                EXPECT_FALSE(tone.sounding()) << driver;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            tone.idle();
            EXPECT_EQ(threadCount(), threadsBefore) << driver;
        }
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
}  // namespace zorvin
