#pragma once
// The speaker: a square wave through SDL2 audio, for every display that sounds tones. The SDL2
// library is loaded at the first tone, not before, and its audio subsystem runs only while
// tones play: it is shut down when no device opens, and again when the program waits for a
// key, so an idle program has no audio thread. Without a usable device (or when muted) every
// call does nothing; the caller keeps the time either way.

#include <memory>

namespace zorvin {

class ToneGenerator {
  public:
    explicit ToneGenerator(bool mute);
    ~ToneGenerator();
    ToneGenerator(const ToneGenerator&) = delete;
    ToneGenerator& operator=(const ToneGenerator&) = delete;

    // Starts hz for ms milliseconds and returns at once; a tone still sounding is replaced.
    void start(int hz, int ms);
    // Lets a sounding tone finish (a few milliseconds at most), closes the device and shuts
    // the audio subsystem down; the next tone starts it again.
    void idle();
    // Whether the last start() reached a device.
    bool sounding() const;
    int sampleRate() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorvin
