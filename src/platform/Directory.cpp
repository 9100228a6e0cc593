#include "platform/Directory.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace zorvin {

std::vector<std::string> listRegularFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        return names;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        std::error_code kindError;
        // status() follows links, so a link counts by what it points to; a dangling link is
        // not a file.
        if (std::filesystem::is_regular_file(it->status(kindError)) && !kindError) {
            names.push_back(it->path().filename().string());
        }
    }
    return names;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace zorvin
