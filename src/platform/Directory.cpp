#include "platform/Directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/SystemCalls.h"

namespace zorvin {

namespace {

bool isDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

Result<std::vector<std::string>> listRegularFiles(const std::string& directory) {
    DIR* dir = sys().opendir(directory.c_str());
    if (dir == nullptr) {
        return Failure::ofError(errno);
    }
    std::vector<std::string> names;
    const std::string prefix =
        directory.empty() || directory.back() == '/' ? directory : directory + "/";
    for (;;) {
        // readdir tells the end from a failure only by errno.
        errno = 0;
        const dirent* entry = sys().readdir(dir);
        if (entry == nullptr) {
            break;
        }
        if (isDotEntry(entry->d_name)) {
            continue;
        }
        // stat follows links, so a link counts by what it points to; a dangling link is not a
        // file.
        struct stat st {};
        const std::string path = prefix + entry->d_name;
        if (sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    const int error = errno;
    sys().closedir(dir);
    if (error != 0) {
        return Failure::ofError(error);
    }
    return names;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return sys().stat(path.c_str(), &st) == 0;
}

}  // namespace zorvin
