#pragma once
#include <optional>

#include "model/Random.h"
#include "model/SupportFiles.h"
#include "screen/Console.h"
#include "screen/SaveRestore.h"

namespace zorvin {

// The help page inside seven frames, over whatever is on the screen, until a key is pressed;
// then the screen is put back exactly. The picture is built from the help file of the support
// files on its first showing (the frames' colours drawn from random) and kept in helpImage for
// the whole run; while the file cannot be read nothing is shown, and the next call tries again. The
// picture is 80 columns wide: on a 40-column screen the help is shown in the 80-column mode and the
// 40-column screen put back afterwards.
void showHelp(Console console, Random& random, const SupportFiles& support,
              std::optional<ScreenBlock>& helpImage);

}  // namespace zorvin
