#pragma once

namespace zorvin {

struct Program;

// The help page inside seven frames, over whatever is on the screen, until a key is pressed;
// then the screen is put back exactly. The picture is built from the help file on its first
// showing and kept for the whole run; while the file cannot be read nothing is shown, and the
// next call tries again. The picture is 80 columns wide: on a 40-column screen the help is
// shown in the 80-column mode and the 40-column screen put back afterwards.
void showHelp(Program& program);

}  // namespace zorvin
