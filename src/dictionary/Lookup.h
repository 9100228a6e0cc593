#pragma once

namespace zorvin {

struct Program;

// The dictionary panel of F10 over the question pane: a word of the passage pane is picked
// with the arrow keys and its line of the passage's dictionary file shown on Enter; Esc leaves.
// currentLine is as before on return; the caller saves and restores the whole screen around it.
void runDictionary(Program& program);

}  // namespace zorvin
