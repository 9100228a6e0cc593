#pragma once
// What the process puts right about its surroundings before it does anything else.

namespace zorvin {

// Standard input, output and error that were closed are opened on /dev/null, so that no file
// the program opens later takes their numbers (an events file receiving the screen dumps, a
// report landing in a file). SIGPIPE is ignored: a reader that goes away makes the next write
// fail, which is reported like any other write error, instead of killing the program before it
// can finish its event log.
void prepareProcess();

// Whether standard output was closed when the program started (and is /dev/null since): what
// is written there is lost, which a command writing its result there must say.
bool standardOutputWasClosed();

}  // namespace zorvin
