#pragma once
// Adding one record to a file that other programs may be adding to at the same time (pupils'
// machines sharing one results file in a shared folder).

#include <string>
#include <string_view>

namespace zorvin {

// Appends bytes to the end of path (made when missing) in one write, and has it on the disk
// before returning. The file is never rewritten or cut. Gives the empty text on success,
// otherwise the reason it failed.
std::string appendDurably(const std::string& path, std::string_view bytes);

}  // namespace zorvin
