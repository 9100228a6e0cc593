#pragma once
// The ways a run ends early. They are thrown through the core and turned into exit codes (and a
// one-line report on standard error) by main.

#include <stdexcept>
#include <string>

#include "platform/Result.h"

namespace zorvin {

// An orderly end: an empty catalogue, Esc confirmed in the passage menu.
struct ProgramExit {
    int code = 0;
};

// A needed file could not be opened or read. The message names the file and the reason.
class FatalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // The failure a run cannot go on from, told as it is.
    explicit FatalError(const Failure& failure)
        : std::runtime_error(failure.message()), error_(failure.error()) {}

    // The system's error number behind it, or 0.
    int error() const { return error_; }

  private:
    int error_ = 0;
};

// The headless key script ran out while the program waited for a key.
struct ScriptEnded {};

namespace exitcode {
inline constexpr int kOk = 0;
inline constexpr int kFatal = 1;
inline constexpr int kUsage = 2;
inline constexpr int kOutOfMemory = 3;
inline constexpr int kScriptEnded = 4;
}  // namespace exitcode

}  // namespace zorvin
