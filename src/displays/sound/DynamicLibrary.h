#pragma once
// A shared library opened by name when first needed, and the calls looked up in it. It is never
// closed: the audio back-ends and plug-ins these libraries load in turn are not all safe to
// unload, and opening it again only finds the same handle.

#include <dlfcn.h>

namespace zorvin {

class DynamicLibrary {
  public:
    explicit DynamicLibrary(const char* soname)
        : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

    explicit operator bool() const { return handle_ != nullptr; }

    // Fills fn with the call of that name; false when the library has none.
    template <typename Fn>
    bool get(const char* name, Fn& fn) const {
        fn = reinterpret_cast<Fn>(::dlsym(handle_, name));
        return fn != nullptr;
    }

  private:
    void* handle_;
};

}  // namespace zorvin
