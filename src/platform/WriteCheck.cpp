#include "platform/WriteCheck.h"

#include <cerrno>

#include "platform/Errors.h"

namespace zorvin {

Outcome flushChecked(std::ostream& out, const std::string& name) {
    if (out) {
        // The error number of a failing flush is its own; one left from earlier work is not.
        errno = 0;
        out.flush();
    }
    if (out) {
        return {};
    }
    // A failed stream keeps failing; the reason is that of the write that failed, which is the
    // last system call made when the stream is written and flushed at once.
    const int err = errno;
    const Failure why = err != 0 ? Failure::ofError(err) : Failure("write error", EIO);
    return why.about(name + ": cannot write");
}

void flushOrFail(std::ostream& out, const std::string& name) {
    if (const Outcome flushed = flushChecked(out, name); !flushed) {
        throw FatalError(flushed.failure());
    }
}

}  // namespace zorvin
