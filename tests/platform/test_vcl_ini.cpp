/*
 * Checks IniFile against settings written to temporary files: how sections, keys and values are
 * found, and when readInteger, readString and readBool return the caller's default. In the
 * expected behaviour a UTF-8 byte order mark is skipped, and CRLF and LF both end lines. Section
 * and key names match in any case, the first of duplicate keys wins, and values are trimmed and
 * lose one pair of quotes. A ';' or '#' starts a comment only at the start of a line, and an
 * overlong line is cut rather than split.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/vcl/IniFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// mkstemp fills in the X's with a unique suffix and creates the file, so parallel runs cannot
// clash. The descriptor is closed at once and the file reopened in binary mode, so "\r\n" is
// written byte for byte.
std::string writeIni(const std::string& text) {
    char tmpl[] = "/tmp/qv_ini_XXXXXX";
    int fd = mkstemp(tmpl);
    close(fd);
    std::ofstream(tmpl, std::ios::binary) << text;
    return tmpl;
}

} // namespace

TEST(VclIni, ReadsTheWayTheSystemsProfileFilesRead) {
    std::string path = writeIni("\xEF\xBB\xBF"
                                "top=ignored\r\n"
                                "[Settings]\r\n"
                                "BufferSize=20000000\r\n"
                                "Testing = 1 \r\n"
                                "HexA=0x1F\n"
                                "HexB=$ff\n"
                                "Neg=-12\n"
                                "Word=true\n"
                                "Spaced=1 2\n"
                                "Commented=5 ; five\n"
                                "Quoted=\"  padded \"\n"
                                "Single='x'\n"
                                "Empty=\n"
                                "Dup=first\n"
                                "Dup=second\n"
                                "no equals sign here\n"
                                "  Indented=7\n"
                                "Huge=4294967296\n"
                                "Max=2147483647\n"
                                "Over=2147483648\n"
                                "Min=-2147483648\n"
                                "HexOver=0x80000000\n"
                                "BadHex=0xZZ\n"
                                "JustPrefix=0x\n"
                                "; comment=1\n"
                                "# other=1\n"
                                "[other]\n"
                                "BufferSize=5\n");
    // The constructor reads the file at once; loaded() reports whether that worked.
    IniFile ini(path);
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.path(), path);

    // A value that is not wholly an integer gives the default rather than a partial number; this
    // covers "true", "1 2", "5 ; five", empty, "0xZZ" and a bare "0x". Values beyond the 32-bit
    // signed range, decimal or hex, also give the default. The bounds 2147483647 and -2147483648
    // themselves are read.
    struct IntCase {
        const char* section;
        const char* key;
        long def;
        long value;
    } ints[] = {
        {"Settings", "BufferSize", 1, 20000000},
        {"SETTINGS", "buffersize", 1, 20000000},
        {"other", "BUFFERSIZE", 1, 5},
        {"Settings", "Testing", 0, 1},
        {"Settings", "HexA", 0, 31},
        {"Settings", "HexB", 0, 255},
        {"Settings", "Neg", 0, -12},
        {"Settings", "Word", 9, 9},
        {"Settings", "Spaced", 9, 9},
        {"Settings", "Commented", 9, 9}, // the ";" belongs to the value
        {"Settings", "Empty", 9, 9},
        {"Settings", "Indented", 0, 7},
        {"Settings", "Huge", 9, 9},
        {"Settings", "Max", 9, 2147483647},
        {"Settings", "Over", 9, 9},
        {"Settings", "Min", 9, -2147483648L},
        {"Settings", "HexOver", 9, 9},
        {"Settings", "BadHex", 9, 9},
        {"Settings", "JustPrefix", 9, 9},
        {"Settings", "comment", 9, 9},
        {"Settings", "other", 9, 9},
        {"Settings", "missing", 42, 42},
        {"Nowhere", "BufferSize", 42, 42},
        {"", "top", 0, 0}, // "ignored" is no number
    };
    for (const auto& c : ints)
        EXPECT_EQ(ini.readInteger(c.section, c.key, c.def), c.value) << c.section << "/" << c.key;

    EXPECT_EQ(ini.readString("settings", "Commented", ""), "5 ; five");
    // Blanks inside the quotes survive trimming, and only the quotes themselves are removed.
    EXPECT_EQ(ini.readString("Settings", "Quoted", ""), "  padded ");
    EXPECT_EQ(ini.readString("Settings", "Single", ""), "x");
    // A key that exists with an empty value gives "", not the default.
    EXPECT_EQ(ini.readString("Settings", "Empty", "d"), "");
    EXPECT_EQ(ini.readString("Settings", "Dup", ""), "first");
    EXPECT_EQ(ini.readString("Settings", "Nope", "dflt"), "dflt");

    // The value is read as an integer: any non-zero number, -12 included, is true, and a
    // non-integer gives the default.
    EXPECT_TRUE(ini.readBool("Settings", "Testing", false));
    EXPECT_TRUE(ini.readBool("Settings", "Neg", false));
    EXPECT_TRUE(ini.readBool("Settings", "Word", true)); // "true" is no integer: default
    EXPECT_FALSE(ini.readBool("Settings", "Word", false));
    fs::remove(path);
}

// The 5000-byte line runs into "Injected=1" with no line end between them. That text must not
// become a key, and the line after it must still be read, so the rest of an overlong line is
// dropped up to its line end.
TEST(VclIni, LongLinesAreCutNotSplitIntoNewKeys) {
    std::string longValue(5000, 'a');
    std::string path = writeIni("[s]\nLong=" + longValue + "Injected=1\nAfter=3\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.readInteger("s", "Injected", 0), 0);
    EXPECT_EQ(ini.readInteger("s", "After", 0), 3);
    EXPECT_EQ(ini.readString("s", "Long", "").substr(0, 10), "aaaaaaaaaa");
    fs::remove(path);
}

// A file that cannot be opened leaves loaded() false, and every read returns its default.
TEST(VclIni, MissingFileGivesDefaults) {
    IniFile ini("/tmp/qv_no_such_settings_file.INI");
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.readInteger("Settings", "BufferSize", 16000000), 16000000);
    EXPECT_EQ(ini.readString("Settings", "x", "d"), "d");
    EXPECT_TRUE(ini.readBool("Settings", "x", true));
}
