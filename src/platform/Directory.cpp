#include "platform/Directory.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace zorvin {

std::vector<std::string> listRegularFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::string reason;
    listRegularFiles(directory, names, reason);
    return names;
}

bool listRegularFiles(const std::string& directory, std::vector<std::string>& names,
                      std::string& reason) {
    names.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A failing step ends the loop (the iterator becomes the end) with ec set.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        std::error_code kindError;
        // status() follows links, so a link counts by what it points to; a dangling link is
        // not a file.
        if (std::filesystem::is_regular_file(it->status(kindError)) && !kindError) {
            names.push_back(it->path().filename().string());
        }
    }
    if (ec) {
        reason = ec.message();
        names.clear();
        return false;
    }
    return true;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace zorvin
