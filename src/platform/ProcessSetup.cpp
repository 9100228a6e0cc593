#include "platform/ProcessSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zorvin {

namespace {

bool outputWasClosed = false;

}  // namespace

void prepareProcess() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        if (fd == STDOUT_FILENO) {
            outputWasClosed = true;
        }
        // open() gives the lowest free number, which is fd itself while those below are open.
        const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool standardOutputWasClosed() {
    return outputWasClosed;
}

}  // namespace zorvin
