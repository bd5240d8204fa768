/*
 * Converts between Windows-1252 bytes and Unicode. Bytes 0x80..0x9F map through kHighTable, and
 * every other byte stands for its own code point. decodeOne reads UTF-8 one sequence at a time,
 * and a malformed sequence or a character with no Windows-1252 byte becomes a single '?'. Case
 * folding and case-insensitive comparison work byte by byte on Windows-1252 text.
 */
#include "platform/vcl/Encoding.h"

#include <algorithm>

namespace platform {

namespace {

// Code points of the bytes 0x80..0x9F; the five undefined bytes stand for themselves.
const char16_t kHighTable[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+20AC gives 0x80, and U+0081 gives 0x81 because the table holds it. U+0080 is not in the table
// and gives '?'.
char unicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// At most three bytes are written here, since cp1252ToUnicode never returns a value above U+FFFF.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// This value lies above every code point, so it cannot be mistaken for a decoded character.
constexpr char32_t kBad = 0xFFFFFFFF;

bool isCont(std::string_view s, size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Decodes one sequence at i and advances i. Returns kBad for a malformed sequence,
// after skipping its maximal valid prefix, so that one bad sequence gives one "?".
// modified: Java's forms (0xC0 0x80 for NUL; surrogates allowed as 3-byte forms).
char32_t decodeOne(std::string_view s, size_t& i, bool modified) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // Java's two-byte NUL is the only overlong form accepted, and only in modified mode.
    if (modified && b == 0xC0 && isCont(s, i + 1) && static_cast<unsigned char>(s[i + 1]) == 0x80) {
        i += 2;
        return 0;
    }
    int len;
    char32_t cp;
    char32_t minimum;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above could only start
    // values past U+10FFFF. Those bytes fail at once, as a stray continuation byte does.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, cp = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, cp = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, cp = b & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kBad;
    }
    size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        // A truncated sequence stops before the byte that is not a continuation, and that byte is
        // decoded afresh: E2 82 41 gives '?' and then 'A'.
        if (!isCont(s, j)) {
            i = j;
            return kBad;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    // Overlong three- and four-byte forms are caught only here, after all their bytes have been
    // consumed: E0 80 80 decodes to 0, which is below 0x800, so it gives one '?'.
    if (cp < minimum || cp > 0x10FFFF) return kBad;
    if (cp >= 0xD800 && cp <= 0xDFFF && !modified) return kBad;
    return cp;
}

} // namespace

char32_t cp1252ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHighTable[c - 0x80];
    return c;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

std::string toCp1252(std::string_view text, bool modified) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = decodeOne(text, i, modified);
        // Only modified mode lets surrogates out of decodeOne. A lone low surrogate falls through
        // to unicodeToCp1252 and becomes '?' there.
        if (modified && cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate joined by its low half is one supplementary character: one "?".
            size_t k = i;
            if (k < text.size()) {
                char32_t low = decodeOne(text, k, true);
                // If the next sequence is not a low surrogate, k is dropped and that sequence is
                // decoded again in the next turn.
                if (low >= 0xDC00 && low <= 0xDFFF) i = k;
            }
            out += '?';
            continue;
        }
        out += cp == kBad ? '?' : unicodeToCp1252(cp);
    }
    return out;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size())
        if (decodeOne(text, i, false) == kBad) return false;
    return true;
}

std::string utf8ToCp1252(std::string_view text) {
    return toCp1252(text, false);
}

std::string modifiedUtf8ToCp1252(std::string_view text) {
    return toCp1252(text, true);
}

// Returns -1, 0 or 1, and a string that is a prefix of the other sorts first.
int compareIgnoreCaseCp1252(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCaseCp1252(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldCaseCp1252(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

unsigned char foldCaseCp1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // The capitals À..Þ fold to à..þ, except 0xD7, the multiplication sign, which has no lower
    // case. The cases below pair Windows-1252's extra capitals with their lower-case bytes.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool equalsIgnoreCaseCp1252(std::string_view a, std::string_view b) {
    // A length mismatch returns false before any byte is compared.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCaseCp1252(static_cast<unsigned char>(a[i])) !=
            foldCaseCp1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace platform
