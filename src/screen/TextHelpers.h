#pragma once
// Small operations on texts (code page 862 byte strings, at most 255 characters) and numbers.
// Positions count from 1; 0 means none. The text worked on comes first, then what is looked
// for in it.

#include <string>
#include <string_view>

namespace zorvin {

inline constexpr std::size_t kMaxText = 255;

std::string numberText(int n);
// Position of the last occurrence of sub in s, 0 when there is none.
int lastPosOf(std::string_view s, std::string_view sub);
// Position of the first occurrence of sub in s, 0 when there is none (or sub is empty).
int posOf(std::string_view s, std::string_view sub);
void trimSpaces(std::string& s, bool leading, bool trailing);
// Replaces every occurrence of oldText, searching again from the start after each
// replacement. A pair whose newText contains oldText would never end and changes nothing.
void replaceAll(std::string& s, std::string_view oldText, std::string_view newText);
constexpr unsigned minOf(unsigned a, unsigned b) {
    return a > b ? b : a;
}
inline bool contains(std::string_view s, std::string_view sub) {
    return s.find(sub) != std::string_view::npos;
}
// The first max characters of s.
inline std::string cut(std::string_view s, std::size_t max) {
    return std::string(s.substr(0, max));
}

}  // namespace zorvin
