// ALSA: the wave is written to the device from the caller's thread, in blocking writes that
// return once the tone's last samples are queued, so no thread of ours plays it. ALSA's headers
// give the types of the calls; the library is opened only here.

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/sound/Outputs.h"
#include "platform/sound/SquareWave.h"

namespace zorvin {

namespace {

constexpr unsigned kRate = 44100;
// What may be queued ahead of the speaker; a tone waits for this much at most to finish.
constexpr unsigned kLatencyUs = 100000;
constexpr long kChunkFrames = 1024;

struct AlsaCalls {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_state) state = nullptr;
    decltype(&snd_pcm_start) start = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

template <typename Fn>
bool resolve(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return fn != nullptr;
}

bool loadAlsa(AlsaCalls& c) {
    // Never closed: the plug-ins ALSA loads in turn (PulseAudio's, PipeWire's) are not all safe
    // to unload, and a second load only finds the same handle.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr && resolve(library, "snd_pcm_open", c.open) &&
           resolve(library, "snd_pcm_set_params", c.setParams) &&
           resolve(library, "snd_pcm_writei", c.writei) &&
           resolve(library, "snd_pcm_recover", c.recover) &&
           resolve(library, "snd_pcm_state", c.state) &&
           resolve(library, "snd_pcm_start", c.start) &&
           resolve(library, "snd_pcm_drain", c.drain) &&
           resolve(library, "snd_pcm_close", c.close) &&
           resolve(library, "snd_lib_error_set_handler", c.setErrorHandler);
}

// ALSA reports its complaints on standard error, which is the terminal the program draws on.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaOutput : public ToneOutput {
  public:
    ~AlsaOutput() override { close(); }

    bool open() override {
        if (!loaded_) {
            if (!loadAlsa(alsa_)) {
                return false;
            }
            loaded_ = true;
            alsa_.setErrorHandler(&ignoreAlsaError);
        }
        if (alsa_.open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            pcm_ = nullptr;
            return false;
        }
        if (alsa_.setParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                            kLatencyUs) < 0) {
            alsa_.close(pcm_);
            pcm_ = nullptr;
            return false;
        }
        return true;
    }

    void play(int hz, int ms) override {
        // Appended to what is still queued of the tone before: tones follow each other
        // whole, each after the device's latency.
        wave_.start(hz, static_cast<long>(ms) * static_cast<long>(kRate) / 1000,
                    static_cast<int>(kRate));
        chunk_.resize(kChunkFrames);
        while (wave_.remaining() > 0) {
            const long n = std::min(kChunkFrames, wave_.remaining());
            wave_.fill(chunk_.data(), n);
            if (!write(n)) {
                return;
            }
        }
        // A tone shorter than the queue does not fill it, and a full queue is what starts
        // the device by itself.
        if (alsa_.state(pcm_) == SND_PCM_STATE_PREPARED) {
            alsa_.start(pcm_);
        }
    }

    void close() override {
        if (pcm_ == nullptr) {
            return;
        }
        alsa_.drain(pcm_);
        alsa_.close(pcm_);
        pcm_ = nullptr;
    }

    int sampleRate() const override { return static_cast<int>(kRate); }

  private:
    // n frames of chunk_; false when the device has failed for good.
    bool write(long n) {
        const std::int16_t* data = chunk_.data();
        int failures = 0;
        while (n > 0) {
            const snd_pcm_sframes_t done =
                alsa_.writei(pcm_, data, static_cast<snd_pcm_uframes_t>(n));
            if (done < 0) {
                // An underrun (the program was late for a tone) or a suspend: start again,
                // but not for ever on a device that keeps failing.
                if (++failures > 3 || alsa_.recover(pcm_, static_cast<int>(done), 1) < 0) {
                    return false;
                }
                continue;
            }
            data += done;
            n -= done;
        }
        return true;
    }

    bool loaded_ = false;
    AlsaCalls alsa_;
    snd_pcm_t* pcm_ = nullptr;
    SquareWave wave_;
    std::vector<std::int16_t> chunk_;
};

}  // namespace

std::unique_ptr<ToneOutput> makeAlsaOutput() {
    return std::make_unique<AlsaOutput>();
}

}  // namespace zorvin
