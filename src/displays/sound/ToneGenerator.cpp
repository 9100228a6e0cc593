/*
 * Opens an audio output for the first audible tone, plays through it and closes it on idle,
 * keeping the output object for later tones. A failed open or play sets a flag that is never
 * cleared, so later tones stay silent.
 */
#include "displays/sound/ToneGenerator.h"

#include <fcntl.h>
#include <unistd.h>

#include "displays/sound/Outputs.h"

namespace zorvin {

namespace {

// Audio libraries may print their complaints on standard error, which is the terminal the
// program is drawing on; they are sent to /dev/null while the device is set up.
class QuietStderr {
  public:
    QuietStderr() {
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirected only when the old descriptor was saved, since the destructor could not
        // restore it otherwise.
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

ToneGenerator::ToneGenerator(bool mute, SoundLibrary library) : mute_(mute), library_(library) {}

ToneGenerator::~ToneGenerator() {
    idle();
}

bool ToneGenerator::open() {
    if (open_) {
        return true;
    }
    if (mute_ || unavailable_) {
        return false;
    }
    if (!output_) {
        output_ = library_ == SoundLibrary::Sdl ? makeSdlOutput() : makeAlsaOutput();
    }
    // Standard error belongs to the whole process, so it is silenced just until this function
    // returns.
    QuietStderr quiet;
    open_ = output_->open();
    unavailable_ = !open_;
    return open_;
}

void ToneGenerator::start(int hz, int ms) {
    // A tone with hz or ms of 0 stops here before open(), so it never loads a library.
    sounding_ = hz > 0 && ms > 0 && open();
    if (sounding_ && !output_->play(hz, ms)) {
        // Closes the device while open_ is still set; the flag then bars reopening.
        idle();
        unavailable_ = true;
    }
}

void ToneGenerator::idle() {
    if (open_) {
        output_->close();
        open_ = false;
    }
    sounding_ = false;
}

int ToneGenerator::sampleRate() const {
    return output_ ? output_->sampleRate() : 0;
}

}  // namespace zorvin
