#pragma once
// Adding one record to a file that other programs may be adding to at the same time (pupils'
// machines sharing one results file in a shared folder).

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace zorvin {

// Whether records can be added to path: opens it (making it when missing) the way
// appendDurably does and closes it again; the reason when they cannot. Only a regular file
// takes records: a device, a FIFO (which is never waited on) or a folder is refused.
Outcome checkAppendable(const std::string& path);

// Appends bytes to the end of path (made when missing) in one write, and has it on the disk
// before returning. The file is never rewritten or cut; when it does not end with a line end
// (a record cut short by a full disk), one is written first, so that the record stands on a
// line of its own. The reason when it failed.
Outcome appendDurably(const std::string& path, std::string_view bytes);

}  // namespace zorvin
