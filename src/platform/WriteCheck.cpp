#include "platform/WriteCheck.h"

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace zorvin {

std::string flushProblem(std::ostream& out, const std::string& name) {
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
    return name + ": cannot write: " + (err != 0 ? std::strerror(err) : "write error");
}

void flushOrFail(std::ostream& out, const std::string& name) {
    const std::string problem = flushProblem(out, name);
    if (!problem.empty()) {
        throw FatalError(problem);
    }
}

}  // namespace zorvin
