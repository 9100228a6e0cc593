#pragma once
// The speaker: a square wave, for every display that sounds tones. The audio library is loaded
// at the first tone, not before, and a device is open only while tones play: it is closed when
// the program waits for a key, and given up for good when none opens, so an idle program has
// no audio thread. Without a usable device (or when muted) every call does nothing; the caller
// keeps the time either way.

#include <memory>

namespace zorvin {

class ToneOutput;

enum class SoundLibrary {
    Alsa,  // one small library: for displays that load nothing else
    Sdl,   // SDL2's audio: for a display that has SDL2 loaded already
};

class ToneGenerator {
  public:
    explicit ToneGenerator(bool mute, SoundLibrary library = SoundLibrary::Alsa);
    ~ToneGenerator();
    ToneGenerator(const ToneGenerator&) = delete;
    ToneGenerator& operator=(const ToneGenerator&) = delete;

    // Starts hz for ms milliseconds and returns within the tone's own time (through ALSA,
    // once its last samples are queued); a tone still sounding is followed (through SDL,
    // replaced).
    void start(int hz, int ms);
    // Lets a sounding tone finish (the device's latency at most) and closes the device; the
    // next tone opens it again.
    void idle();
    // Whether the last start() reached a device.
    bool sounding() const { return sounding_; }
    int sampleRate() const;

  private:
    bool open();

    bool mute_;
    SoundLibrary library_;
    // Set once nothing can sound: the library is missing or no device opened. No second try
    // for every note.
    bool unavailable_ = false;
    bool open_ = false;
    bool sounding_ = false;
    std::unique_ptr<ToneOutput> output_;
};

}  // namespace zorvin
