#pragma once
// One audio library under the tone generator. Each loads its library the first time a device
// is opened and leaves no device, subsystem or thread of its own running once closed.

namespace zorvin {

class ToneOutput {
  public:
    virtual ~ToneOutput() = default;
    // Loads the library if need be and opens the default device; false when there is none
    // (everything opened on the way is closed again).
    virtual bool open() = 0;
    // Starts the tone; the caller keeps the time. False when the device has failed or
    // stalled: it is then closed and no more tones are tried.
    virtual bool play(int hz, int ms) = 0;
    // Lets what is queued finish (the device's latency at most) and closes the device.
    virtual void close() = 0;
    virtual int sampleRate() const = 0;
};

}  // namespace zorvin
