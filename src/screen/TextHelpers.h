#pragma once
// Small operations on texts (code page 862 byte strings, at most 255 characters) and numbers.
// Positions count from 1; 0 means none.

#include <string>
#include <string_view>

namespace zorvin {

inline constexpr std::size_t kMaxText = 255;

std::string numberText(int n);
int lastPos(std::string_view sub, std::string_view s);
// Position of the first occurrence of sub in s, 0 when there is none (or sub is empty).
int firstPos(std::string_view sub, std::string_view s);
void trimSpaces(std::string& s, bool leading, bool trailing);
// Replaces every occurrence of oldText, searching again from the start after each
// replacement. A pair whose newText contains oldText would never end and changes nothing.
void replaceAll(std::string_view oldText, std::string_view newText, std::string& s);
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
