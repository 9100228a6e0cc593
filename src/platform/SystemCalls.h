#pragma once
// The system calls that the file operations make (results file, replaced files, text files,
// directory listings) go through this one table, so that a test can put in their way what no
// real file gives on demand: a full disk, a refused permission (which root's rights would
// pass), an interrupted call, a write that takes only part of its bytes. Every call keeps the
// system's meaning: -1 (or null) with errno set on failure.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace zorvin {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*pread)(int fd, void* buffer, std::size_t size, off_t offset);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    int (*fcntl)(int fd, int command, int argument);
    int (*flock)(int fd, int operation);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*faccessat)(int dirFd, const char* path, int mode, int flags);
    int (*linkat)(int fromDirFd, const char* from, int toDirFd, const char* to, int flags);
    int (*mkstemp)(char* pattern);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
};

// The system's own calls.
const SystemCalls& realSystemCalls();

// The table the file operations use: the system's own unless a test has replaced it.
const SystemCalls& sys();

// While alive, the file operations call through calls instead (a test's table, which fails
// some calls and passes the others on to realSystemCalls()). One at a time, on one thread.
class SystemCallsReplaced {
  public:
    explicit SystemCallsReplaced(const SystemCalls& calls);
    ~SystemCallsReplaced();
    SystemCallsReplaced(const SystemCallsReplaced&) = delete;
    SystemCallsReplaced& operator=(const SystemCallsReplaced&) = delete;

  private:
    const SystemCalls* previous_;
};

}  // namespace zorvin
