#pragma once
// The key script language of the headless display: whitespace-separated tokens, each a key,
// a group of keys joined by "+", or "snap".

#include <cstddef>
#include <istream>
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

// The longest token taken: far beyond any key name or group a script needs, and a bound on
// what a script without whitespace (say, /dev/zero) can make the reader hold.
inline constexpr std::size_t kMaxKeyToken = 4096;

// Reads the next whitespace-separated token of a key script into token; false at the end of
// the script (or when in fails: the caller tells a read error by in.bad()). A token longer than
// kMaxKeyToken throws BadKeyToken. A UTF-8 byte order mark that starts the script is skipped
// (atStart: nothing of the script has been read yet).
bool readKeyToken(std::istream& in, std::string& token, bool atStart);

// The codes one group types: "a" gives {97}, "F1" gives {0, 59}, "a+b" gives {97, 98}.
// Throws BadKeyToken for anything that is not a key or a group of keys ("snap" included, which
// the reader handles before it gets here).
std::vector<int> parseKeyGroup(std::string_view token);

}  // namespace zorvin
