#pragma once
// The few SDL2 audio calls the tone generator makes, taken from the SDL2 shared library when
// the first tone is asked for. Nothing links SDL2, so a run that never sounds a tone (muted,
// headless, checking files) never maps it, nor the dozens of libraries it pulls in.

#include <SDL.h>

namespace zorvin {

struct SdlAudio {
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
};

// Loads the library (once per process; later calls find it loaded) and fills in the calls.
// False when the library or one of the calls is missing: the program is then silent.
bool loadSdlAudio(SdlAudio& calls);

}  // namespace zorvin
