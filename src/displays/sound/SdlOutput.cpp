// SDL2 audio: SDL's own thread pulls the wave through a callback. SDL's headers give the
// types of the calls; the library is opened only here.

#include <SDL.h>

#include <chrono>
#include <thread>

#include "displays/sound/DynamicLibrary.h"
#include "displays/sound/Outputs.h"
#include "displays/sound/SquareWave.h"

namespace zorvin {

namespace {

constexpr int kRate = 44100;

struct SdlCalls {
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
};

bool loadSdl(SdlCalls& c) {
    const DynamicLibrary sdl("libSDL2-2.0.so.0");
    return sdl && sdl.get("SDL_InitSubSystem", c.initSubSystem) &&
           sdl.get("SDL_QuitSubSystem", c.quitSubSystem) &&
           sdl.get("SDL_OpenAudioDevice", c.openAudioDevice) &&
           sdl.get("SDL_CloseAudioDevice", c.closeAudioDevice) &&
           sdl.get("SDL_PauseAudioDevice", c.pauseAudioDevice) &&
           sdl.get("SDL_LockAudioDevice", c.lockAudioDevice) &&
           sdl.get("SDL_UnlockAudioDevice", c.unlockAudioDevice);
}

class SdlOutput : public ToneOutput {
  public:
    ~SdlOutput() override { close(); }

    bool open() override {
        if (!loaded_ && !(loaded_ = loadSdl(sdl_))) {
            return false;
        }
        // The subsystem runs only while a device is open: SDL's device watcher (a thread that
        // wakes ten times a second) lives as long as it does.
        if (sdl_.initSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlOutput::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = sdl_.openAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            sdl_.quitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        rate_ = have.freq;
        return true;
    }

    bool play(int hz, int ms) override {
        sdl_.lockAudioDevice(device_);
        wave_.start(hz, static_cast<long>(ms) * rate_ / 1000, rate_);
        sdl_.unlockAudioDevice(device_);
        sdl_.pauseAudioDevice(device_, 0);
        return true;
    }

    void close() override {
        if (device_ == 0) {
            return;
        }
        // The audio thread runs a little ahead of real time, so what is left is a buffer or two.
        for (int i = 0; i < 20 && remaining() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sdl_.closeAudioDevice(device_);
        device_ = 0;
        sdl_.quitSubSystem(SDL_INIT_AUDIO);
    }

    int sampleRate() const override { return rate_; }

  private:
    // On SDL's audio thread, under the device lock.
    static void fill(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlOutput*>(user);
        self->wave_.fill(reinterpret_cast<std::int16_t*>(stream),
                         bytes / static_cast<int>(sizeof(std::int16_t)));
    }

    long remaining() {
        sdl_.lockAudioDevice(device_);
        const long r = wave_.remaining();
        sdl_.unlockAudioDevice(device_);
        return r;
    }

    bool loaded_ = false;
    SdlCalls sdl_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = kRate;
    SquareWave wave_;
};

}  // namespace

std::unique_ptr<ToneOutput> makeSdlOutput() {
    return std::make_unique<SdlOutput>();
}

}  // namespace zorvin
