#pragma once
// "?" and Tab stand in for F1 (help) and F10 (dictionary) in every display a person types at:
// terminals, window managers and browsers keep those keys for themselves often enough. The
// program gives "?" and Tab no meaning of their own. The headless display types every key as
// its script names it, so it leaves them alone. TypedKeys applies them, for every display
// that types through it.

#include "platform/KeyCodes.h"

namespace zorvin {

// The scan code of the extended key that a typed code stands in for, or 0 when it stands
// for itself.
constexpr int standInScan(int code) {
    switch (code) {
        case '?':
            return keys::kF1;
        case keys::kTab:
            return keys::kF10;
        default:
            return 0;
    }
}

}  // namespace zorvin
