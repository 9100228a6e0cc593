#pragma once
// Key codes as the program reads them: one code per key, and for an extended key the code 0
// followed by its scan code. KeySet.h lists every key a display can hand on, by these names.

namespace zorvin::keys {

inline constexpr int kExtended = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;

// Scan codes, the second code of an extended key.
inline constexpr int kF1 = 0x3B;
inline constexpr int kF2 = 0x3C;
inline constexpr int kF3 = 0x3D;
inline constexpr int kF4 = 0x3E;
inline constexpr int kF5 = 0x3F;
inline constexpr int kF6 = 0x40;
inline constexpr int kF7 = 0x41;
inline constexpr int kF8 = 0x42;
inline constexpr int kF9 = 0x43;
inline constexpr int kF10 = 0x44;
inline constexpr int kHome = 0x47;
inline constexpr int kUp = 0x48;
inline constexpr int kPgUp = 0x49;
inline constexpr int kLeft = 0x4B;
inline constexpr int kRight = 0x4D;
inline constexpr int kEnd = 0x4F;
inline constexpr int kDown = 0x50;
inline constexpr int kPgDn = 0x51;
inline constexpr int kInsert = 0x52;
inline constexpr int kDelete = 0x53;
inline constexpr int kF11 = 0x85;
inline constexpr int kF12 = 0x86;

}  // namespace zorvin::keys
