#include "platform/sound/ToneGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/sound/SdlAudio.h"

namespace zorvin {

namespace {

constexpr int kRate = 44100;
constexpr std::int16_t kAmplitude = 6000;

// Audio libraries may print their complaints on standard error, which is the terminal the
// program is drawing on; they are sent to /dev/null while the device is set up.
class QuietStderr {
  public:
    QuietStderr() {
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

struct ToneGenerator::Impl {
    bool mute = false;
    // Set once nothing can sound: the library is missing or no device opened. No second try
    // for every note.
    bool unavailable = false;
    bool loaded = false;
    SdlAudio sdl;
    bool subsystemUp = false;
    SDL_AudioDeviceID device = 0;
    int rate = kRate;
    bool sounding = false;
    // Touched by the audio thread under SDL's device lock.
    long remaining = 0;
    double phase = 0;
    double step = 0;

    static void fill(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const int n = bytes / static_cast<int>(sizeof(std::int16_t));
        for (int i = 0; i < n; ++i) {
            if (self->remaining > 0) {
                out[i] = self->phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
                self->phase += self->step;
                if (self->phase >= 1.0) {
                    self->phase -= 1.0;
                }
                --self->remaining;
            } else {
                out[i] = 0;
            }
        }
    }

    bool open() {
        if (device != 0) {
            return true;
        }
        if (mute || unavailable) {
            return false;
        }
        QuietStderr quiet;
        if (!loaded) {
            loaded = loadSdlAudio(sdl);
            if (!loaded) {
                unavailable = true;
                return false;
            }
        }
        if (!subsystemUp) {
            subsystemUp = sdl.initSubSystem(SDL_INIT_AUDIO) == 0;
            if (!subsystemUp) {
                unavailable = true;
                return false;
            }
        }
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &Impl::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = sdl.openAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            unavailable = true;
            shutDown();  // its device watcher would otherwise stay awake for nothing
            return false;
        }
        rate = have.freq;
        return true;
    }

    void shutDown() {
        if (device != 0) {
            sdl.closeAudioDevice(device);
            device = 0;
        }
        if (subsystemUp) {
            sdl.quitSubSystem(SDL_INIT_AUDIO);
            subsystemUp = false;
        }
    }

    long remainingNow() {
        sdl.lockAudioDevice(device);
        const long r = remaining;
        sdl.unlockAudioDevice(device);
        return r;
    }
};

ToneGenerator::ToneGenerator(bool mute) : impl_(std::make_unique<Impl>()) {
    impl_->mute = mute;
}

ToneGenerator::~ToneGenerator() {
    idle();
}

void ToneGenerator::start(int hz, int ms) {
    impl_->sounding = false;
    if (hz <= 0 || ms <= 0 || !impl_->open()) {
        return;
    }
    Impl& s = *impl_;
    s.sdl.lockAudioDevice(s.device);
    s.remaining = static_cast<long>(ms) * s.rate / 1000;
    s.phase = 0;
    s.step = static_cast<double>(hz) / s.rate;
    s.sdl.unlockAudioDevice(s.device);
    s.sdl.pauseAudioDevice(s.device, 0);
    s.sounding = true;
}

void ToneGenerator::idle() {
    Impl& s = *impl_;
    if (s.device != 0) {
        // The audio thread runs a little ahead of real time, so what is left is a buffer or two.
        for (int i = 0; i < 20 && s.remainingNow() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    s.shutDown();
    s.sounding = false;
}

bool ToneGenerator::sounding() const {
    return impl_->sounding;
}
int ToneGenerator::sampleRate() const {
    return impl_->rate;
}

}  // namespace zorvin
