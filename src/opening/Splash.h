#pragma once
// The splash screen: a wall of light-blue blocks, yellow runs from the splash list, the
// product banner scrolling on rows 3 and 22, and the opening tune on the first pass.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/SupportFiles.h"
#include "screen/Console.h"

namespace zorvin {

inline constexpr std::string_view kSplashBanner =
    "*  Z O R V I N  *  Z O R V I N  *  Z O R V I N  *  Z O R V I N  *  Z O R V I N  *";

inline constexpr std::array<std::uint16_t, 21> tuneFreqs = {900, 660, 695, 780, 695, 660, 590,
                                                            590, 695, 900, 780, 695, 660, 660,
                                                            695, 780, 900, 780, 695, 590, 590};
inline constexpr std::array<std::uint16_t, 21> tuneDurations = {400, 200, 200, 400, 200, 200, 400,
                                                                200, 200, 400, 200, 200, 400, 200,
                                                                200, 400, 200, 200, 400, 400, 800};

// Runs until a key is pressed, which it takes with anything typed ahead; the splash list is
// the support file of that name.
void showSplash(Console console, const SupportFiles& support);

// Colours the runs of the splash list at path in yellow. A missing file colours nothing;
// lines that are malformed or fall outside the screen are passed over.
void colourSplashRuns(Screen& screen, const std::string& path);

}  // namespace zorvin
