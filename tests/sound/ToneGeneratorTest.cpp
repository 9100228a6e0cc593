// The square wave as each audio library writes it to a file (SDL's disk driver, ALSA's file
// plug-in): frequency from the zero crossings, length from the count of sounding samples. And
// what the generator leaves in the process: the audio library mapped only once a tone sounds,
// no thread once the tones are over.

#include "displays/sound/ToneGenerator.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>
#include <ostream>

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

// Whether a library whose file name holds name is mapped into this process.
bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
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

std::string tempPath(const char* what) {
    return (std::filesystem::temp_directory_path() /
            ("zorvin-" + std::string(what) + "-" + std::to_string(::getpid())))
        .string();
}

// ALSA reads its configuration once per process: one file for the whole test program, its
// default device the file plug-in (over the null device, which takes samples as fast as they
// come), or no default device at all.
std::string alsaConfig(const std::string& output) {
    const std::string path = tempPath("asound.conf");
    std::ofstream(path) << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
                        << output << "\"\n  format \"raw\"\n}\n";
    return path;
}

struct Library {
    const char* name;
    SoundLibrary library;
    const char* file;  // the library's file name
};

// A failing case is named by its name, not by its bytes.
void PrintTo(const Library& c, std::ostream* os) {
    *os << c.name;
}

class ToneWave : public ::testing::TestWithParam<Library> {
  protected:
    void SetUp() override {
        path_ = tempPath("tone.raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        config_ = alsaConfig(path_);
        ::setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("ALSA_CONFIG_PATH");
        ::unlink(path_.c_str());
        ::unlink(config_.c_str());
    }
    std::string path_;
    std::string config_;
};

struct ToneCase {
    int hz;
    int ms;
};

TEST_P(ToneWave, SquareWaveHasTheAskedFrequencyAndLength) {
    for (const ToneCase t : {ToneCase{440, 300}, ToneCase{900, 400}, ToneCase{590, 200}}) {
        int rate = 0;
        {
            ToneGenerator tone(false, GetParam().library);
            tone.start(t.hz, t.ms);
            if (!tone.sounding()) {
                GTEST_SKIP() << "no file output for " << GetParam().name << " here";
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

TEST_P(ToneWave, MutedGeneratorWritesNothingAndMapsNoAudioLibrary) {
    if (mapped(GetParam().file)) {
        GTEST_SKIP() << "an earlier test in this process loaded the library";
    }
    ToneGenerator tone(true, GetParam().library);
    tone.start(440, 100);
    EXPECT_FALSE(tone.sounding());
    tone.idle();
    EXPECT_EQ(analyse(path_).sounding, 0);
    EXPECT_FALSE(mapped(GetParam().file));
}

TEST_P(ToneWave, LibraryIsLoadedAtTheFirstToneAndNoThreadOutlivesTheTune) {
    const long threadsBefore = threadCount();
    const bool mappedBefore = mapped(GetParam().file);
    ToneGenerator tone(false, GetParam().library);
    if (!mappedBefore) {
        EXPECT_FALSE(mapped(GetParam().file)) << "nothing is loaded before the first tone";
    }
    for (int hz : {440, 660}) {
        tone.start(hz, 60);
        if (!tone.sounding()) {
            GTEST_SKIP() << "no file output for " << GetParam().name << " here";
        }
        EXPECT_TRUE(mapped(GetParam().file));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        tone.idle();
        EXPECT_EQ(threadCount(), threadsBefore) << "after the tone of " << hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, ToneWave,
                         ::testing::Values(Library{"alsa", SoundLibrary::Alsa, "libasound"},
                                           Library{"sdl", SoundLibrary::Sdl, "libSDL2"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a device nothing sounds, no second try is made for every note, and nothing is left
// running: SDL's device watcher would otherwise wake the program ten times a second.
TEST(SoundDevices, NoDeviceLeavesNoThreadBehind) {
    struct Case {
        SoundLibrary library;
        const char* sdlDriver;
    };
    const std::string config = tempPath("empty.conf");
    std::ofstream(config) << "# no default device\n";
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    for (const Case c : {Case{SoundLibrary::Alsa, ""}, Case{SoundLibrary::Sdl, "no-such-driver"},
                         Case{SoundLibrary::Sdl, "alsa"}, Case{SoundLibrary::Sdl, "pulseaudio"},
                         Case{SoundLibrary::Sdl, "pipewire"}}) {
        ::setenv("SDL_AUDIODRIVER", c.sdlDriver, 1);
        const long threadsBefore = threadCount();
        {
            ToneGenerator tone(false, c.library);
            tone.start(440, 20);
            if (!tone.sounding()) {
                EXPECT_EQ(threadCount(), threadsBefore) << c.sdlDriver << ", before the key wait";
                tone.start(440, 20);
                EXPECT_FALSE(tone.sounding()) << c.sdlDriver;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            tone.idle();
            EXPECT_EQ(threadCount(), threadsBefore) << c.sdlDriver;
        }
        ::unsetenv("SDL_AUDIODRIVER");
    }
    ::unsetenv("ALSA_CONFIG_PATH");
    ::unlink(config.c_str());
}

}  // namespace
}  // namespace zorvin
