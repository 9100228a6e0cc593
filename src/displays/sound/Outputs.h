#pragma once
// The audio libraries the tone generator can play through. Both are loaded with dlopen when
// the first tone sounds: nothing links them, so a run that never sounds one (muted, headless,
// checking files) never maps them.

#include <memory>

#include "displays/sound/ToneOutput.h"

namespace zorvin {

// ALSA's library, a single small one: the light choice where nothing else needs SDL2. The
// default device reaches PulseAudio or PipeWire through their ALSA plug-ins where they run.
std::unique_ptr<ToneOutput> makeAlsaOutput();
// SDL2's audio, for a display that has SDL2 loaded already (SDL2 itself brings some fifty
// libraries).
std::unique_ptr<ToneOutput> makeSdlOutput();

}  // namespace zorvin
