/*
 * Chooses the one directory that the support files are read from, and builds their paths in it.
 * The candidates are tried from the current directory to the configured one, and the first that
 * fits ends the search. The last two are compiled-in paths, returned without a check that the
 * files are there.
 */
#include "app/SupportDir.h"

#include <filesystem>
#include <system_error>

#include "platform/Directory.h"

namespace zorvin {

namespace {

namespace fs = std::filesystem;

fs::path executable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// Whether the running executable lies inside the build tree it was built in.
bool runningFromBuildTree(const fs::path& exe) {
    std::error_code ec;
    if (exe.empty()) {
        return false;
    }
    const fs::path build = fs::weakly_canonical(fs::path(ZORVIN_BUILD_DIR), ec);
    if (ec) {
        return false;
    }
    const fs::path where = fs::weakly_canonical(exe.parent_path(), ec);
    if (ec) {
        return false;
    }
    // Whole path components are compared, so with a build tree /a/build the executable's folder
    // /a/build/bin is inside and /a/build2 is not.
    auto b = build.begin();
    auto w = where.begin();
    for (; b != build.end(); ++b, ++w) {
        if (w == where.end() || *b != *w) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string findSupportDirectory() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec && pathExists((cwd / "kelvra.2").string())) {
        return cwd.string();
    }
    // Even when the current directory's path cannot be had, a relative name may still reach the
    // file in it.
    if (ec && pathExists("kelvra.2")) {
        return ".";
    }
    const fs::path exe = executable();
    // An installation: <prefix>/bin/zorvin beside <prefix>/share/zorvin, wherever the prefix
    // has been put.
    if (!exe.empty()) {
        const fs::path beside = (exe.parent_path() / ZORVIN_DATA_FROM_BIN).lexically_normal();
        if (pathExists((beside / "kelvra.2").string())) {
            return beside.string();
        }
    }
    if (runningFromBuildTree(exe)) {
        return ZORVIN_SOURCE_CONTENT_DIR;
    }
    return ZORVIN_DATA_DIR;
}

SupportFiles supportFilesIn(const std::string& directory) {
    std::string prefix = directory;
    // An empty directory becomes "/", the root, not the current directory.
    if (prefix.empty() || prefix.back() != '/') {
        prefix += '/';
    }
    SupportFiles files;
    files.splashList = prefix + "kelvra.lst";
    files.openingText = prefix + "kelvra.2";
    files.helpText = prefix + "kelvra.hlp";
    return files;
}

}  // namespace zorvin
