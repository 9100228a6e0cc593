#include "app/WindowLoader.h"

#ifdef ZORVIN_HAVE_WINDOW
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>
#endif

#include "platform/Errors.h"

namespace zorvin {

#ifdef ZORVIN_HAVE_WINDOW

namespace {

// The places the module may be, from the program's own file (never from the environment or
// the current directory, so that nobody can slip another module in).
std::vector<std::filesystem::path> moduleCandidates() {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        out.push_back(self.parent_path() / kWindowModuleName);
        out.push_back(self.parent_path() / ZORVIN_WINDOW_MODULE_RELATIVE / kWindowModuleName);
    }
    out.push_back(fs::path(ZORVIN_WINDOW_MODULE_DIR) / kWindowModuleName);
    return out;
}

CreateWindowDisplay loadModule() {
    std::string tried;
    for (const auto& path : moduleCandidates()) {
        if (::access(path.c_str(), R_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + path.string();
            continue;
        }
        // Kept loaded for the rest of the run: the display's code is in it.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            throw FatalError("cannot load the window display: " + std::string(::dlerror()));
        }
        void* entry = ::dlsym(module, kCreateWindowDisplay);
        if (entry == nullptr) {
            throw FatalError(path.string() + ": not a window display module");
        }
        return reinterpret_cast<CreateWindowDisplay>(entry);
    }
    throw FatalError("the window display is not installed (looked for " + tried + ")");
}

}  // namespace

std::unique_ptr<WindowDisplay> openWindowDisplay(const WindowOptions& options) {
    static const CreateWindowDisplay create = loadModule();
    return std::unique_ptr<WindowDisplay>(create(options));
}

#endif

}  // namespace zorvin
