#pragma once
// The files inside a built web page: one JSON object in the page, from "support/NAME" and
// "passages/NAME" to the file's bytes in base64, which the page puts into the drill's folders.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace zorvin {

struct PageFile {
    std::string name;   // a plain file name, "STORY.TXT"
    std::string bytes;  // as on disk
};

// The page with its passages replaced by passages (in the order given), its support files and
// everything else kept as they are; a failure when page is not a built page.
Result<std::string> pageWithPassages(std::string_view page, const std::vector<PageFile>& passages);

// The passage at path and then its dictionary added to files, each only when the checker lets
// it through (its report on out) and it can be read whole; the name of one that cannot go in is
// added to leftOut. False when the passage itself stays out.
bool addCheckedPassage(const std::string& path, std::vector<PageFile>& files,
                       std::vector<std::string>& leftOut, std::ostream& out);

// The passages a built page carries, in its order; a failure when page is not one.
Result<std::vector<PageFile>> passagesInPage(std::string_view page);

}  // namespace zorvin
