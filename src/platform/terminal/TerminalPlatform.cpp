#include "platform/terminal/TerminalPlatform.h"

#include "platform/Errors.h"

namespace zorvin {

std::unique_ptr<Platform> makeTerminalPlatform(const TerminalOptions&) {
    throw FatalError("terminal display is not built yet; use --display=headless");
}

}  // namespace zorvin
