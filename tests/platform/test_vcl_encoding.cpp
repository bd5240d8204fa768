/*
 * Checks the Windows-1252 converters, the UTF-8 validator and the case folding against outside
 * references and hand-made tables. glibc's iconv gives the expected conversion of every byte in
 * both directions. towlower in a C.UTF-8 locale gives the expected lower case of every byte. The
 * tables fix how malformed, overlong, surrogate and unmappable UTF-8 becomes '?'. The
 * modified-UTF-8 reader is held to the plain reader's results, except for Java's two-byte NUL and
 * surrogate pairs.
 */
#include <gtest/gtest.h>

#include <iconv.h>
#include <locale.h>
#include <string>
#include <wctype.h>

#include "platform/vcl/Encoding.h"

using namespace platform;

namespace {

// glibc's converter as the outside reference; empty optional-like result on error.
bool iconvConvert(const char* to, const char* from, const std::string& in, std::string& out) {
    // iconv_open returns (iconv_t)-1 when either encoding name is unknown to the C library, and
    // the helper then reports failure without converting.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv takes a non-const char** for its input, so the const input is copied into a string
    // that may be written through.
    std::string src = in;
    // 64 bytes covers every call here: one Windows-1252 byte becomes at most three UTF-8 bytes,
    // and at most three UTF-8 bytes become one byte. Output that did not fit would make iconv
    // return -1 (E2BIG), and the helper would report failure.
    char buf[64];
    char* ip = src.data();
    size_t il = src.size();
    char* op = buf;
    size_t ol = sizeof buf;
    // iconv advances ip and op and counts il and ol down as it goes; it returns (size_t)-1 on
    // input it cannot convert. The descriptor is closed before the result is checked, so both
    // paths release it.
    size_t rc = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return false;
    // op now points one past the last byte written, so [buf, op) is exactly the converted text.
    out.assign(buf, op);
    return true;
}

} // namespace

// Every byte that iconv maps must give the same UTF-8 through cp1252ToUtf8. That UTF-8 must come
// back as the same byte through both readers, since these standard encodings are also valid
// modified UTF-8.
TEST(VclEncoding, EveryDefinedByteMatchesIconvBothWays) {
    int checked = 0;
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        std::string ref;
        // glibc's CP1252 leaves five bytes unmapped, so the helper fails for them. They are
        // skipped here and checked in the next test.
        if (!iconvConvert("UTF-8", "CP1252", one, ref)) continue; // glibc leaves the five undefined bytes out
        ++checked;
        EXPECT_EQ(cp1252ToUtf8(one), ref) << "byte " << b;
        EXPECT_EQ(utf8ToCp1252(ref), one) << "byte " << b;
        // For byte 0, iconv gives the plain one-byte NUL, so the modified reader must accept that
        // form as well as Java's two-byte one.
        EXPECT_EQ(modifiedUtf8ToCp1252(ref), b == 0 ? std::string(1, '\0') : one) << "byte " << b;
    }
    // 256 bytes minus the five unmapped ones is 251. A lower count would mean iconv refused more
    // bytes and the loop checked less than intended.
    EXPECT_GE(checked, 251);
}

// Each unmapped byte is expected to stand for the code point of the same number, so converting it
// to UTF-8 and back returns the byte rather than '?'.
TEST(VclEncoding, UndefinedBytesRoundTripThroughTheirOwnCodePoints) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp1252ToUnicode(b), static_cast<char32_t>(b));
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(one)), one);
    }
}

// A character with no Windows-1252 byte becomes one '?'. In malformed input, a bad lead byte or a
// stray continuation byte gives one '?' each, and C0, F8 and FF count as bad leads. An overlong,
// surrogate or out-of-range sequence gives one '?' as a whole. A truncated sequence gives one '?'
// and decoding resumes at the next ASCII byte.
TEST(VclEncoding, Utf8ToCp1252Table) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"ascii", "Loan 42", "Loan 42"},
        {"latin-1 range", "Jos\xC3\xA9 \xC2\xA9", "Jos\xE9 \xA9"},
        {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94"},
        {"cyrillic lacks", "\xD0\x96", "?"},
        {"cjk lacks",
         "a\xE4\xB8\xAD"
         "b",
         "a?b"},
        {"emoji is one char", "\xF0\x9F\x98\x80!", "?!"},
        {"C1 0x80 is not the euro", "\xC2\x80", "?"},
        {"lone continuation", "a\x80z", "a?z"},
        {"truncated at end", "ab\xE2\x82", "ab?"},
        {"truncated before ascii", "\xE2\x82z", "?z"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong 3-byte", "\xE0\x80\xAF", "?"},
        {"encoded surrogate is bad here", "\xED\xA0\x80", "?"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "?"},
        {"invalid lead bytes", "\xF8\xFF", "??"},
        {"embedded NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.in), c.out) << c.name;
}

// Modified UTF-8 writes NUL as C0 80 and a supplementary character as two encoded surrogates. The
// pair must decode as one character, which has no Windows-1252 byte and so gives one '?'. Each
// unpaired or repeated surrogate gives its own '?'.
TEST(VclEncoding, ModifiedUtf8ToCp1252Table) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"java NUL form", "a\xC0\x80z", std::string("a\0z", 3)},
        {"surrogate pair is one character", "x\xED\xA0\xBD\xED\xB8\x80y", "x?y"},
        {"lone high surrogate", "\xED\xA0\xBDq", "?q"},
        {"lone low surrogate", "\xED\xB8\x80q", "?q"},
        {"high then high", "\xED\xA0\xBD\xED\xA0\xBD", "??"},
        {"high at end", "a\xED\xA0\xBD", "a?"},
        {"trademark", "\xE2\x84\xA2", "\x99"},
        {"plain latin", "Fran\xC3\xA7ois", "Fran\xE7ois"},
        {"C0 not followed by 80", "\xC0\x81", "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modifiedUtf8ToCp1252(c.in), c.out) << c.name;
}

// Validation is strict: the empty string passes, while the overlong, surrogate and out-of-range
// forms that the converters turn into '?' fail, Java's C0 80 included.
TEST(VclEncoding, IsValidUtf8Table) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Fran\xC3\xA7ois \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"Fran\xE7ois", false},      // Windows-1252
        {"\xC3", false},             // cut short
        {"\xC0\x80", false},         // overlong (Java's NUL form)
        {"\xE0\x80\xAF", false},     // overlong "/"
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"a\x80", false},            // stray continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

TEST(VclEncoding, CaseFoldingMatchesTheCLibraryOnEveryByte) {
    // Only LC_CTYPE is set and the base is null, so this locale object serves towlower_l alone and
    // the process locale is untouched. newlocale returns 0 when C.UTF-8 is missing, and the
    // assertion then ends the test.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    ASSERT_NE(utf8, static_cast<locale_t>(0));
    for (int b = 0; b < 256; ++b) {
        // Folding is compared as code points, so a byte is checked through its Unicode value
        // rather than by raw byte number.
        char32_t cp = cp1252ToUnicode(static_cast<unsigned char>(b));
        char32_t lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), utf8));
        EXPECT_EQ(cp1252ToUnicode(foldCaseCp1252(static_cast<unsigned char>(b))), lower) << "byte " << b;
    }
    // The locale is freed before the calls below, which do not use it.
    freelocale(utf8);
    EXPECT_TRUE(equalsIgnoreCaseCp1252("R\xC9SUM\xC9 \x8A\x9F", "r\xE9sum\xE9 \x9A\xFF"));
    EXPECT_FALSE(equalsIgnoreCaseCp1252("\xD7", "\xF7")); // multiplication and division signs
    EXPECT_FALSE(equalsIgnoreCaseCp1252("ab", "abc"));
    EXPECT_EQ(compareIgnoreCaseCp1252("R\xC9SUM\xC9", "r\xE9sum\xE9"), 0);
    // The two strings agree for two bytes after folding, so the shorter one sorts first.
    EXPECT_LT(compareIgnoreCaseCp1252("ab", "ABC"), 0); // a start comes first
    EXPECT_GT(compareIgnoreCaseCp1252("b", "Ab"), 0);
    // 'Z' folds to 0x7A, which is below 0xE0, so the order follows the folded byte value.
    EXPECT_LT(compareIgnoreCaseCp1252("Z", "\xE0"), 0); // bytes, not code points: "Z" before "a" grave
}
