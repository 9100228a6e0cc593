#pragma once
// Every output the program writes (screen dumps, the event log, reports, usage) is checked: a
// full disk or a reader that went away is an error, never a silent loss.

#include <ostream>
#include <string>

#include "platform/Result.h"

namespace zorvin {

// Flushes out; throws FatalError "NAME: cannot write: REASON" when this or an earlier write to
// it failed. name is the file as the user named it ("standard output" for the stream).
void flushOrFail(std::ostream& out, const std::string& name);

// The same as a result, for the places that can no longer throw.
Outcome flushChecked(std::ostream& out, const std::string& name);

}  // namespace zorvin
