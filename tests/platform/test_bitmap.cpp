/*
 * Tests for platform::Bitmap, an uncompressed BMP reader and writer for 1, 4, 8 and 24 bits per
 * pixel. A hand-built 3 x 2 mono file checks parsing, palette lookup through color, and a
 * byte-exact save. File round trips cover each depth, with widths that need row padding. Other
 * tests check pixel packing within bytes, default palettes, size limits in the constructor,
 * damaged headers that must leave the bitmap empty, and short palettes filled out with black.
 */
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

using platform::Bitmap;

namespace {

// Reads a little-endian 32-bit value, the byte order of BMP header fields. wr32 writes one the
// same way, so tests can patch header fields in place.
uint32_t rd32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
void wr32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 3 x 2, 1-bit file as any Windows paint program writes it: bottom-up rows, each padded to 4 bytes.
// Top row: black white black; bottom row: white white black.
std::vector<uint8_t> tinyMono() {
    // The sizes add up: the 14-byte file header, the 40-byte info header and two 4-byte palette
    // entries give the pixel offset 62, and two 4-byte rows bring the file to 70.
    std::vector<uint8_t> b = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,              // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, // info header: 3 x
                                                                     // 2, 1 plane, 1 bit
        8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
        0,             // palette: black, white
        0xC0, 0, 0, 0, // bottom row 110
        0x40, 0, 0, 0, // top row 010
    };
    return b;
}

} // namespace

TEST(Bitmap, ReadsAStandardMonoFile) {
    const auto b = tinyMono();
    Bitmap bmp;
    ASSERT_TRUE(bmp.loadFromMemory(b.data(), b.size()));
    EXPECT_EQ(bmp.width(), 3);
    EXPECT_EQ(bmp.height(), 2);
    EXPECT_EQ(bmp.bitsPerPixel(), 1);
    // Three 1-bit pixels fit in one byte, and the row is padded to 4 bytes.
    EXPECT_EQ(bmp.rowStride(), 4u);
    // The stored bytes 0x13 0x0B read little-endian as 0x0B13, which is 2835.
    EXPECT_EQ(bmp.xPixelsPerMeter, 2835);
    const uint32_t top[] = {0x000000, 0xFFFFFF, 0x000000}, bottom[] = {0xFFFFFF, 0xFFFFFF, 0x000000};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(bmp.color(x, 0), top[x]) << x;
        EXPECT_EQ(bmp.color(x, 1), bottom[x]) << x;
    }
    // Written back, it is the same file byte for byte.
    EXPECT_EQ(bmp.saveToMemory(), b);
}

TEST(Bitmap, TopDownFileKeepsRowOrder) {
    auto b = tinyMono();
    wr32(b, 22, uint32_t(-2)); // negative height: first stored row is the top one
    Bitmap bmp;
    ASSERT_TRUE(bmp.loadFromMemory(b.data(), b.size()));
    EXPECT_EQ(bmp.color(0, 0), 0xFFFFFFu); // 110 now on top
    EXPECT_EQ(bmp.color(0, 1), 0x000000u);
}

TEST(Bitmap, RoundTripsEveryDepthAndOddWidth) {
    struct Case {
        int bpp, w, h;
    } cases[] = {{1, 1, 1}, {1, 33, 5}, {4, 7, 3}, {4, 1, 2}, {8, 5, 4}, {8, 256, 1}, {24, 3, 3}, {24, 1, 7}};
    const auto path = std::filesystem::temp_directory_path() / "qv_test_bitmap_roundtrip.bmp";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bit " << c.w << " x " << c.h);
        Bitmap a(c.w, c.h, c.bpp);
        EXPECT_EQ(a.rowStride() % 4, 0u);
        // The stride is the row's bit count rounded up to whole 4-byte words. For width 33 at 1
        // bit that is 33 bits, so 8 bytes.
        EXPECT_GE(a.rowStride() * 8, size_t(c.w) * size_t(c.bpp));
        // The mask keeps test values within the depth; for example, 4 bits give 0xF.
        const uint32_t mask = c.bpp == 24 ? 0xFFFFFFu : (1u << c.bpp) - 1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                a.setPixel(x, y, uint32_t(x * 7919 + y * 104729 + 13) & mask);
        // Changing one palette entry checks that a non-default palette is written and read back.
        if (c.bpp != 24) a.palette()[1] = 0x123456;
        a.xPixelsPerMeter = 3780;
        a.yPixelsPerMeter = 7874;
        ASSERT_TRUE(a.saveToFile(path.string()));
        Bitmap b;
        ASSERT_TRUE(b.loadFromFile(path.string()));
        ASSERT_EQ(b.width(), c.w);
        ASSERT_EQ(b.height(), c.h);
        ASSERT_EQ(b.bitsPerPixel(), c.bpp);
        EXPECT_EQ(b.palette(), a.palette());
        EXPECT_EQ(b.xPixelsPerMeter, 3780);
        EXPECT_EQ(b.yPixelsPerMeter, 7874);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(b.pixel(x, y), a.pixel(x, y)) << x << "," << y;
        // Stored bottom-up: the first row after the header is the last row in memory.
        const auto bytes = a.saveToMemory();
        const size_t off = rd32(bytes, 10);
        // The file ends right after the last padded row, with no trailing bytes.
        EXPECT_EQ(bytes.size(), off + a.rowStride() * size_t(c.h));
        EXPECT_TRUE(std::equal(a.row(c.h - 1), a.row(c.h - 1) + a.rowStride(), bytes.begin() + long(off)));
    }
    std::filesystem::remove(path);
}

TEST(Bitmap, PixelHelpersAndDefaults) {
    Bitmap mono(9, 1, 1);
    // A new mono bitmap gets a black-and-white palette.
    EXPECT_EQ(mono.palette(), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    mono.setPixel(8, 0, 1);
    EXPECT_EQ(mono.row(0)[1], 0x80); // ninth pixel is the top bit of the second byte
    mono.setPixel(9, 0, 1);          // outside: ignored
    mono.setPixel(-1, 0, 1);
    // Reading outside the bitmap gives 0, and the writes at 9 and -1 changed nothing.
    EXPECT_EQ(mono.pixel(9, 0), 0u);
    Bitmap grey(2, 1, 4);
    // A new 4-bit bitmap gets sixteen entries running from black to white.
    ASSERT_EQ(grey.palette().size(), 16u);
    EXPECT_EQ(grey.palette().front(), 0x000000u);
    EXPECT_EQ(grey.palette().back(), 0xFFFFFFu);
    grey.setPixel(1, 0, 0xA);
    EXPECT_EQ(grey.row(0)[0], 0x0A); // second pixel is the low nibble
    Bitmap rgb(1, 1, 24);
    rgb.setPixel(0, 0, 0x102030);
    EXPECT_EQ(rgb.row(0)[0], 0x30); // blue first, as the file stores it
    EXPECT_EQ(rgb.color(0, 0), 0x102030u);
    // A 24-bit bitmap has no palette, so color returns the stored RGB value directly.
    EXPECT_TRUE(rgb.palette().empty());
    // An empty bitmap saves to no bytes, and saving into a missing folder fails.
    EXPECT_TRUE(Bitmap().saveToMemory().empty());
    EXPECT_FALSE(Bitmap().saveToFile("/nonexistent-dir/x.bmp"));
}

TEST(Bitmap, RefusesBadShapes) {
    // Refused: zero or negative sides, either side at 65536, and depths 2 and 32. 65535 is
    // accepted.
    const int bad[][3] = {{0, 1, 1},     {1, 0, 1}, {-5, 1, 8}, {65536, 1, 8},
                          {1, 65536, 8}, {1, 1, 2}, {1, 1, 32}};
    for (const auto& c : bad)
        EXPECT_THROW(Bitmap(c[0], c[1], c[2]), std::invalid_argument) << c[0] << c[1] << c[2];
    EXPECT_NO_THROW(Bitmap(65535, 1, 1));
}

TEST(Bitmap, DamagedFilesLeaveItEmpty) {
    // Each entry damages the valid mono file in one way, and each one must make the load fail.
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"bad magic", [](auto& b) { b[0] = 'X'; }},
        {"cut in the header", [](auto& b) { b.resize(30); }},
        {"cut in the pixels", [](auto& b) { b.resize(b.size() - 1); }},
        {"pixel offset past end", [](auto& b) { wr32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the header", [](auto& b) { wr32(b, 10, 20); }},
        {"info size past end", [](auto& b) { wr32(b, 14, 0x7FFFFFFFu); }},
        {"info size too small", [](auto& b) { wr32(b, 14, 12); }},
        {"zero width", [](auto& b) { wr32(b, 18, 0); }},
        {"huge width", [](auto& b) { wr32(b, 18, 70000); }},
        {"most negative height", [](auto& b) { wr32(b, 22, uint32_t(INT_MIN)); }},
        {"huge height", [](auto& b) { wr32(b, 22, 0x00FFFFFFu); }},
        {"two planes", [](auto& b) { b[26] = 2; }},
        {"16 bits", [](auto& b) { b[28] = 16; }},
        {"run-length compressed", [](auto& b) { wr32(b, 30, 1); }},
        {"palette larger than the depth", [](auto& b) { wr32(b, 46, 3); }},
        {"palette past end",
         [](auto& b) {
             // At 8 bits the palette claims 256 entries, or 1024 bytes, far past the end of the
             // 70-byte file.
             b[28] = 8;
             wr32(b, 46, 256);
         }},
    };
    for (const auto& d : damages) {
        auto b = tinyMono();
        d.apply(b);
        // Starting from a non-empty 4 x 4 bitmap shows that a failed load clears the earlier
        // contents.
        Bitmap bmp(4, 4, 8);
        EXPECT_FALSE(bmp.loadFromMemory(b.data(), b.size())) << d.what;
        EXPECT_TRUE(bmp.empty()) << d.what;
        EXPECT_TRUE(bmp.pixels().empty()) << d.what;
    }
    Bitmap bmp;
    EXPECT_FALSE(bmp.loadFromMemory(nullptr, 0));
    EXPECT_FALSE(bmp.loadFromFile("/nonexistent-dir/none.bmp"));
}

TEST(Bitmap, ShortPaletteIsPaddedWithBlack) {
    // An 8-bit file that lists only the two colours it uses.
    Bitmap src(2, 1, 8);
    src.setPixel(1, 0, 1);
    auto b = src.saveToMemory();
    // The first 54 bytes are the two headers. Two palette entries in blue, green, red, reserved
    // order follow, then the single row. The offset and colour count are patched to 62 and 2 to
    // match.
    std::vector<uint8_t> cut(b.begin(), b.begin() + 54);
    const uint8_t pal[] = {0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0}; // red, green
    cut.insert(cut.end(), pal, pal + 8);
    cut.insert(cut.end(), b.end() - long(src.rowStride()), b.end());
    wr32(cut, 10, 62);
    wr32(cut, 46, 2);
    Bitmap bmp;
    ASSERT_TRUE(bmp.loadFromMemory(cut.data(), cut.size()));
    // The palette is padded out to 256 entries for 8 bits, and the added entries are black.
    ASSERT_EQ(bmp.palette().size(), 256u);
    // Pixel 0 uses entry 0, whose stored bytes 00 00 FF are red in blue-green-red order.
    EXPECT_EQ(bmp.color(0, 0), 0xFF0000u);
    EXPECT_EQ(bmp.color(1, 0), 0x00FF00u);
    EXPECT_EQ(bmp.palette()[2], 0u);
}
