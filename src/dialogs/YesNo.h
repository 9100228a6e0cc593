#pragma once
#include <bitset>
#include <initializer_list>
#include <string_view>

#include "screen/Console.h"
#include "screen/Screen.h"

namespace zorvin {

// A set of key codes.
class CharSet {
  public:
    CharSet(std::initializer_list<int> codes) {
        for (int c : codes) {
            bits_.set(static_cast<std::size_t>(c & 0xFF));
        }
    }
    bool contains(int code) const {
        return code >= 0 && code < 256 && bits_.test(static_cast<std::size_t>(code));
    }

  private:
    std::bitset<256> bits_;
};

// F, f and kaf; K, k and lamed: the answers of every yes/no question.
const CharSet& yesKeys();
const CharSet& noKeys();

// Asks prompt in a red box across the middle of the screen; true for a key of yes. Every code
// is tested by itself, so the second code of an extended key answers when it is in a set. The
// cells under the box are put back; the window is left on the box's inside, in 4Fh.
// A prompt too wide for the inside row is shown on both inside rows, split at a blank.
bool askYesNo(Console console, std::string_view prompt, const CharSet& yes, const CharSet& no);

}  // namespace zorvin
