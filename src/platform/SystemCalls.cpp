/*
 * Keeps the table of real system calls and a pointer to the table in use. File code calls through
 * sys(), which reads that pointer afresh each time, so a replacement takes effect at the next call
 * and ends when its SystemCallsReplaced is destroyed. The pointer is a plain global with no lock
 * around it.
 */
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace zorvin {

namespace {

// Entries match the members of SystemCalls by position alone, so both lists must keep the same
// order. close, fsync and fdatasync share one signature, as do stat and lstat, so swapping those
// would still compile.
const SystemCalls kReal = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd) { return ::close(fd); },
    [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
    [](int fd, void* buffer, std::size_t size, off_t offset) {
        return ::pread(fd, buffer, size, offset);
    },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd, struct stat* st) { return ::fstat(fd, st); },
    [](const char* path, struct stat* st) { return ::stat(path, st); },
    [](const char* path, struct stat* st) { return ::lstat(path, st); },
    [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
    [](int fd, int operation) { return ::flock(fd, operation); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::fdatasync(fd); },
    [](int dirFd, const char* path, int mode, int flags) {
        return ::faccessat(dirFd, path, mode, flags);
    },
    [](int fromDirFd, const char* from, int toDirFd, const char* to, int flags) {
        return ::linkat(fromDirFd, from, toDirFd, to, flags);
    },
    [](char* pattern) { return ::mkstemp(pattern); },
    [](const char* from, const char* to) { return std::rename(from, to); },
    [](const char* path) { return ::unlink(path); },
    [](const char* path) { return ::opendir(path); },
    [](DIR* dir) { return ::readdir(dir); },
    [](DIR* dir) { return ::closedir(dir); },
};

// The one piece of state a test may change: which table is in use. Nothing but a test's
// SystemCallsReplaced changes it.
const SystemCalls* gInUse = &kReal;

}  // namespace

// Gives the real table even while a replacement is active, so that a test's table can pass calls
// on without coming back to itself.
const SystemCalls& realSystemCalls() {
    return kReal;
}

const SystemCalls& sys() {
    return *gInUse;
}

// Keeps the address of calls, not a copy, so the table must outlive this object.
SystemCallsReplaced::SystemCallsReplaced(const SystemCalls& calls) : previous_(gInUse) {
    gInUse = &calls;
}

SystemCallsReplaced::~SystemCallsReplaced() {
    gInUse = previous_;
}

}  // namespace zorvin
