/*
 * Tests the string cipher: a pass phrase keys a Blowfish object, encryptString turns bytes into
 * one printable line, and decryptString gives back the bytes or nothing. Known answers pin the
 * format down, a round trip covers lengths 0 to 39 with arbitrary bytes, and damaged text, another
 * key and an unkeyed object are checked to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cipher/Blowfish.h"

namespace {

const char* const kPhrase = "Qm7vTz1kRx9pLa4wNc2yHs6dGe8uJb3oVf5iZt0nKq";

// Expected texts made with OpenSSL: `openssl enc -bf-ecb -K <first 16 bytes of
// SHA-256 of the phrase> -nosalt | base64` (its padding is the count-byte padding).
TEST(Blowfish, MatchesOpenSslEcbWithCountPadding) {
    platform::Blowfish bf;
    ASSERT_TRUE(bf.setPassPhrase(kPhrase));
    const struct {
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"", "8njJN8qNwPo="},
        {"abcdefgh", "ih54tNKAVVnyeMk3yo3A+g=="},
        {"<Default>:<Root>~AppPort:I=5100", "SWghdUfo1ZpHKzfyB3yCtJdx4V8nLYvC9yFrOl7bg9w="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bf.encryptString(c.plain), c.cipher) << c.plain;
        // A failed decryption becomes "<failed>" so the comparison reports it instead of
        // dereferencing an empty optional.
        EXPECT_EQ(bf.decryptString(c.cipher).value_or("<failed>"), c.plain);
    }
}

TEST(Blowfish, RoundTripsEveryLengthAndByteAsOnePrintableLine) {
    platform::Blowfish bf;
    ASSERT_TRUE(bf.setPassPhrase("another phrase"));
    std::string plain;
    for (int n = 0; n < 40; ++n) {
        const std::string text = bf.encryptString(plain);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        for (char c : text)
            EXPECT_TRUE(c > 32 && c < 127);
        EXPECT_EQ(bf.decryptString(text).value_or("<failed>"), plain);
        // Multiples of 37 cast to char run through control bytes, NUL and values above 127 as the
        // text grows.
        plain += static_cast<char>(n * 37); // CR, LF, NUL and high bytes among them
    }
}

TEST(Blowfish, RefusesDamagedTextOrOtherKey) {
    platform::Blowfish bf, other, unkeyed;
    ASSERT_TRUE(bf.setPassPhrase(kPhrase));
    ASSERT_TRUE(other.setPassPhrase("not the phrase"));
    const std::string text = bf.encryptString("LogDetail:B=1");
    for (const std::string& bad :
         {std::string(), std::string("!!!!"), text.substr(0, 8) + "==", std::string("AAAA")})
        EXPECT_FALSE(bf.decryptString(bad).has_value()) << bad;
    const auto wrong = other.decryptString(text);
    // Another key may fail or produce different bytes; either is accepted, but never the original
    // text.
    EXPECT_TRUE(!wrong || *wrong != "LogDetail:B=1");
    // Without a pass phrase encryption gives an empty string and decryption gives no value.
    EXPECT_EQ(unkeyed.encryptString("x"), "");
    EXPECT_FALSE(unkeyed.decryptString(text).has_value());
}

} // namespace
