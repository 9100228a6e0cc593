// ALSA: the wave is written to the device from the caller's thread, which waits for room in
// the device's queue until the tone's last samples are in it, so no thread of ours plays it.
// ALSA's headers give the types of the calls; the library is opened only here.

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "displays/sound/DynamicLibrary.h"
#include "displays/sound/Outputs.h"
#include "displays/sound/SquareWave.h"

namespace zorvin {

namespace {

constexpr unsigned kRate = 44100;
// What may be queued ahead of the speaker; a tone waits for this much at most to finish.
constexpr unsigned kLatencyUs = 100000;
constexpr long kChunkFrames = 1024;
// A device that takes no samples for this long has stalled: the tones are given up rather
// than let the program hang on it.
constexpr int kStallMs = 500;

struct AlsaCalls {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_state) state = nullptr;
    decltype(&snd_pcm_start) start = nullptr;
    decltype(&snd_pcm_wait) wait = nullptr;
    decltype(&snd_pcm_delay) delay = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

bool loadAlsa(AlsaCalls& c) {
    const DynamicLibrary alsa("libasound.so.2");
    return alsa && alsa.get("snd_pcm_open", c.open) &&
           alsa.get("snd_pcm_set_params", c.setParams) && alsa.get("snd_pcm_writei", c.writei) &&
           alsa.get("snd_pcm_recover", c.recover) && alsa.get("snd_pcm_state", c.state) &&
           alsa.get("snd_pcm_start", c.start) && alsa.get("snd_pcm_wait", c.wait) &&
           alsa.get("snd_pcm_delay", c.delay) && alsa.get("snd_pcm_close", c.close) &&
           alsa.get("snd_lib_error_set_handler", c.setErrorHandler);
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
        if (alsa_.open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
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

    bool play(int hz, int ms) override {
        // Appended to what is still queued of the tone before: tones follow each other
        // whole, each after the device's latency.
        wave_.start(hz, static_cast<long>(ms) * static_cast<long>(kRate) / 1000,
                    static_cast<int>(kRate));
        chunk_.resize(kChunkFrames);
        while (wave_.remaining() > 0) {
            const long n = std::min(kChunkFrames, wave_.remaining());
            wave_.fill(chunk_.data(), n);
            if (!write(n)) {
                return false;
            }
        }
        // A tone shorter than the queue does not fill it, and a full queue is what starts
        // the device by itself.
        if (alsa_.state(pcm_) == SND_PCM_STATE_PREPARED) {
            alsa_.start(pcm_);
        }
        return true;
    }

    void close() override {
        if (pcm_ == nullptr) {
            return;
        }
        // What is queued is the device's latency; a device that has stopped taking samples is
        // not waited for.
        for (int i = 0; i < 2 * static_cast<int>(kLatencyUs / 5000); ++i) {
            snd_pcm_sframes_t queued = 0;
            if (alsa_.delay(pcm_, &queued) < 0 || queued <= 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        alsa_.close(pcm_);
        pcm_ = nullptr;
    }

    int sampleRate() const override { return static_cast<int>(kRate); }

  private:
    // n frames of chunk_; false when the device has failed or stalled.
    bool write(long n) {
        const std::int16_t* data = chunk_.data();
        int failures = 0;
        while (n > 0) {
            const snd_pcm_sframes_t done =
                alsa_.writei(pcm_, data, static_cast<snd_pcm_uframes_t>(n));
            if (done == -EAGAIN) {
                const int ready = alsa_.wait(pcm_, kStallMs);
                if (ready == 0) {
                    return false;
                }
                if (ready > 0) {
                    continue;
                }
            }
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
