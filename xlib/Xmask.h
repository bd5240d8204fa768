#pragma once
// The separator set of the list, map and object-string texts. The texts are plain
// bytes: nothing is escaped, so a key, value or element cannot hold one of these
// characters outside a balanced nested list or map text.
//
// Each constant is a one-character text; use name[0] where a char is needed
// (also in a switch: the element is a constant expression).

inline constexpr char mapBegin[] = "\x1C";    // FS: opens a map text
inline constexpr char mapEnd[] = "\x1D";      // GS: closes a map text
inline constexpr char vectorBegin[] = "\x1E"; // RS: opens a list text
inline constexpr char vectorEnd[] = "\x1F";   // US: closes a list text
inline constexpr char itemSep[] = "\x05";     // ENQ: separates list elements and map entries
inline constexpr char keySep[] = "\x18";      // CAN: separates a key from its value
