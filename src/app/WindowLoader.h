#pragma once
#include <memory>

#include "displays/window/WindowDisplay.h"

namespace zorvin {

// Loads the window module and opens the window. Throws FatalError when the module cannot be
// found or loaded, or the window cannot be opened.
std::unique_ptr<WindowDisplay> openWindowDisplay(const WindowOptions& options);

}  // namespace zorvin
