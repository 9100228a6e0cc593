#pragma once
// The key script language of the headless display: whitespace-separated tokens, each a key,
// a group of keys joined by "+", or "snap".

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

// A token of the key script that names no key. The message quotes the token.
class BadKeyToken : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The codes one group types: "a" gives {97}, "F1" gives {0, 59}, "a+b" gives {97, 98}.
// Throws BadKeyToken for anything that is not a key or a group of keys ("snap" included, which
// the reader handles before it gets here).
std::vector<int> parseKeyGroup(std::string_view token);

}  // namespace zorvin
