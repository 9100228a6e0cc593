/*
 * Turns numbers into text and searches, trims and rewrites byte strings; a position is the index
 * plus one, which leaves 0 free for no match.
 */
#include "screen/TextHelpers.h"

namespace zorvin {

std::string numberText(int n) {
    return std::to_string(n < 0 ? 0 : n);
}

int lastPosOf(std::string_view s, std::string_view sub) {
    // Near the end substr gives a piece shorter than sub, which cannot match. An empty sub matches
    // at once and gives the length of s.
    for (std::size_t i = s.size(); i >= 1; --i) {
        if (s.substr(i - 1, sub.size()) == sub) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int posOf(std::string_view s, std::string_view sub) {
    if (sub.empty()) {
        return 0;
    }
    const auto p = s.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void trimSpaces(std::string& s, bool leading, bool trailing) {
    if (leading) {
        const auto first = s.find_first_not_of(' ');
        s.erase(0, first == std::string::npos ? s.size() : first);
    }
    if (trailing) {
        const auto last = s.find_last_not_of(' ');
        s.resize(last == std::string::npos ? 0 : last + 1);
    }
}

void replaceAll(std::string& s, std::string_view oldText, std::string_view newText) {
    if (oldText.empty() || newText.find(oldText) != std::string_view::npos) {
        return;
    }
    // Searching from the front again also catches matches formed by a replacement: taking "ab" out
    // of "aabb" leaves "ab", then nothing.
    for (auto p = s.find(oldText); p != std::string::npos; p = s.find(oldText)) {
        s.replace(p, oldText.size(), newText);
        if (s.size() > kMaxText) {
            s.resize(kMaxText);
        }
    }
}

}  // namespace zorvin
