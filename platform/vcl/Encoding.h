#pragma once
// Text inside the libraries is Windows-1252 bytes in std::string.
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of one Windows-1252 byte (undefined bytes map to themselves).
char32_t cp1252ToUnicode(unsigned char c);
std::string cp1252ToUtf8(std::string_view text);
// True when the bytes are well-formed standard UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);
// Standard UTF-8 to Windows-1252; characters Windows-1252 lacks (and bad sequences) become "?".
std::string utf8ToCp1252(std::string_view text);
// Letter case of one Windows-1252 byte folded to lower case (ASCII and the accented
// letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ), for the case-insensitive comparisons the system makes.
unsigned char foldCaseCp1252(unsigned char c);
bool equalsIgnoreCaseCp1252(std::string_view a, std::string_view b);
// Order of two Windows-1252 texts with letter case folded, byte by byte; a text that is
// the start of the other comes first. Negative, zero or positive.
int compareIgnoreCaseCp1252(std::string_view a, std::string_view b);
// Java's modified UTF-8 (0xC0 0x80 for NUL, surrogate pairs as two 3-byte forms) to Windows-1252.
std::string modifiedUtf8ToCp1252(std::string_view text);

} // namespace platform
