#include "platform/sound/SdlAudio.h"

#include <dlfcn.h>

namespace zorvin {

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <typename Fn>
bool resolve(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return fn != nullptr;
}

}  // namespace

bool loadSdlAudio(SdlAudio& calls) {
    // Never closed: the audio back-ends SDL loads in turn (ALSA, PulseAudio, PipeWire) are not
    // all safe to unload, and a second load only finds the same handle.
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    SdlAudio c;
    const bool all = resolve(library, "SDL_InitSubSystem", c.initSubSystem) &&
                     resolve(library, "SDL_QuitSubSystem", c.quitSubSystem) &&
                     resolve(library, "SDL_OpenAudioDevice", c.openAudioDevice) &&
                     resolve(library, "SDL_CloseAudioDevice", c.closeAudioDevice) &&
                     resolve(library, "SDL_PauseAudioDevice", c.pauseAudioDevice) &&
                     resolve(library, "SDL_LockAudioDevice", c.lockAudioDevice) &&
                     resolve(library, "SDL_UnlockAudioDevice", c.unlockAudioDevice);
    if (all) {
        calls = c;
    }
    return all;
}

}  // namespace zorvin
