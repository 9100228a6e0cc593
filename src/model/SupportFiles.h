#pragma once
#include <string>

namespace zorvin {

// Full paths of the support files, all from one support directory.
struct SupportFiles {
    std::string splashList;   // kelvra.lst
    std::string openingText;  // kelvra.2
    std::string helpText;     // kelvra.hlp
};

}  // namespace zorvin
