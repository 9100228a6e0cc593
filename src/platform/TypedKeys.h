#pragma once
// The codes a person has typed and the program has not read yet, in order. Every display a
// person types at (the terminal, the window, the page) hands what it received to type(), and
// this is the one place where "?" and Tab become the F1 and F10 they stand in for
// (StandInKeys.h). A key script's keys never come this way: they stay as the script names
// them.

#include <cstddef>
#include <deque>
#include <span>

namespace zorvin {

class TypedKeys {
  public:
    // Codes as the display received them: plain codes, and an extended key as its 0 and then
    // its scan code (which is never taken for a stand-in, though F5's is the code of "?").
    void type(int code);
    void type(std::span<const int> codes);

    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }
    // The next code for the program, or -1 when none is waiting.
    int next();
    // Drops every waiting code.
    void clear();

  private:
    std::deque<int> codes_;
    // The last code typed was an extended key's 0, so the next one is its scan code.
    bool afterExtended_ = false;
};

}  // namespace zorvin
