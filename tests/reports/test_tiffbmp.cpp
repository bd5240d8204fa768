/*
 * Tests the TIFF writer and readers of TTIFFBitMap, TIFD and TIFUtil in two ways: by checking the
 * written bytes against exact header, directory and strip offsets, and by decoding the output with
 * libtiff. The helpers at the top do three jobs. They build noisy 8-bit pages and pages under 8
 * bits with chosen palettes, they find a directory entry's value in a little-endian file whose
 * single directory sits at offset 8, and they decode every strip through libtiff. Tests that write
 * files use their own ScratchDir, so a file name reused inside one test is overwritten on each
 * pass. Damaged files are made by editing a saved stream byte by byte, and every loader must leave
 * the bitmap empty.
 */
#include "reports/core/Tiffbmp.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/image/TiffG4.h"
#include "reports/core/Ifd_module.h"
#include "reports/core/Tifutil.h"
#include "tests/reports/test_tif_support.h"

using namespace qv::reports;

using tiftest::le16;
using tiftest::le32;

namespace {

// The value field of the directory entry with the tag (the file's single directory at 8).
uint32_t entryValue(const std::vector<uint8_t>& f, uint16_t tag, uint32_t* count = nullptr) {
    // The entry count is the 16-bit word at the directory start, 8. Entries follow at 10 and are
    // 12 bytes each: tag, type, count and a 4-byte value field.
    const uint32_t n = le16(f, 8);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = 10 + 12 * i;
        if (le16(f, at) == tag) {
            // The count sits 4 bytes into the entry; for an array such as the strip offsets, it is
            // the number of elements the value field points to.
            if (count) *count = le32(f, at + 4);
            // Type 3 (SHORT) keeps its value in the low 16 bits of the field, so only those are
            // read; any other type reads the full 32 bits, which for an array is its file offset.
            return le16(f, at + 2) == 3 ? le16(f, at + 8) : le32(f, at + 8);
        }
    }
    // A missing tag marks the test as failed but still returns 0, so the calling EXPECT reports
    // the mismatch as well.
    ADD_FAILURE() << "no tag " << tag;
    return 0;
}

// Builds an 8-bit page of w by h noise samples; the same seed gives the same pixels, so a test can
// rebuild its expected rows.
TTIFFBitMap page8(int w, int h, uint32_t seed) {
    TTIFFBitMap bmp;
    // Assigning through the base reference replaces the whole bitmap part of the TTIFFBitMap with
    // a fresh 8-bit bitmap of the given size.
    static_cast<platform::Bitmap&>(bmp) = platform::Bitmap(w, h, 8);
    const auto px = tiftest::noise(size_t(w) * size_t(h), seed, 7);
    for (int y = 0; y < h; ++y)
        std::copy_n(&px[size_t(y) * size_t(w)], w, bmp.row(y));
    return bmp;
}

// Rows of a file as libtiff decodes them.
std::vector<uint8_t> libtiffImage(const std::string& path) {
    // Returns an empty vector when libtiff cannot open the file, so a comparison with real rows
    // fails instead of crashing.
    std::vector<uint8_t> all;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t) return all;
    // TIFFStripSize is the size of a full strip; the last strip may decode shorter, and only its n
    // decoded bytes are appended.
    std::vector<uint8_t> strip(size_t(TIFFStripSize(t)));
    for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        const tmsize_t n = TIFFReadEncodedStrip(t, s, strip.data(), tmsize_t(strip.size()));
        // A strip that fails to decode stops the read, and the rows gathered so far are returned,
        // which makes the comparison fail.
        if (n < 0) break;
        all.insert(all.end(), strip.begin(), strip.begin() + n);
    }
    TIFFClose(t);
    return all;
}

// Pages of fewer than 8 bits with the palettes that matter: either sense of black and
// white, colours, and greys on both sides of half brightness.
struct PaletteCase {
    int bpp, width;
    std::vector<uint32_t> palette;
};
// Widths 1700, 13 and 37 leave a partial last byte at 1 bit, and 21 leaves a half byte at 4 bits;
// 200 fills whole bytes.
const PaletteCase kPaletteCases[] = {
    {1, 1700, {0x000000, 0xFFFFFF}},
    {1, 13, {0xFFFFFF, 0x000000}},
    {1, 37, {0x808080, 0x3060C0}},
    {4, 21, {}}, // the default grey ramp
    {4,
     200,
     {0xFF0000, 0x00FF00, 0x0000FF, 0x101010, 0xF0F0F0, 0x7F7F7F, 0x808080, 0x123456, 0xFFFFFF, 0x000000,
      0x222222, 0xDDDDDD, 0x5A5A5A, 0xA5A5A5, 0x010203, 0xFEFDFC}},
};

platform::Bitmap noisePage(const PaletteCase& c) {
    // Every page is 40 rows high, and the width doubles as the noise seed, so each case gets its
    // own pixels.
    platform::Bitmap page(c.width, 40, c.bpp);
    // An empty palette keeps whatever palette the Bitmap constructor gives, which for the 4-bit
    // case is the grey ramp.
    if (!c.palette.empty()) page.palette() = c.palette;
    const auto px = tiftest::noise(size_t(c.width) * 40, uint32_t(c.width), 1 << c.bpp);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < c.width; ++x)
            page.setPixel(x, y, px[size_t(y) * size_t(c.width) + size_t(x)]);
    return page;
}

} // namespace

TEST(TiffBitmap, LetterPageStripLayout) {
    tiftest::ScratchDir dir("qv_tiffbmp_letter");
    // The page is 1700 by 2200 at 8 bits, so each row is 1700 bytes.
    TTIFFBitMap bmp = page8(1700, 2200, 1);
    const std::string path = dir / "page.tif";
    ASSERT_TRUE(bmp.SaveToTifFile(path, false));
    const auto f = tiftest::readBytes(path);
    // The header is 8 bytes, then 2 count bytes, 14 entries of 12 bytes and a 4-byte
    // next-directory offset: 8 + 2 + 168 + 4 = 182, where the offsets array begins.
    ASSERT_GE(f.size(), 182u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 2), "II");
    EXPECT_EQ(le16(f, 2), 42u);
    EXPECT_EQ(le32(f, 4), 8u);
    ASSERT_EQ(le16(f, 8), 14u);
    // The entries must be in ascending tag order, in exactly this set of 14.
    const uint16_t order[] = {254, 256, 257, 258, 259, 262, 266, 273, 274, 277, 278, 279, 284, 317};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(le16(f, 10 + 12 * size_t(i)), order[i]) << i;
    EXPECT_EQ(le32(f, 178), 0u); // no next directory

    uint32_t n = 0;
    // 19 rows of 1700 bytes make 32300 bytes, the most rows under 32 KB; 20 rows would be 34000.
    // That gives ceil(2200 / 19) = 116 strips.
    EXPECT_EQ(entryValue(f, 278), 19u);      // rows per strip
    EXPECT_EQ(entryValue(f, 273, &n), 182u); // offsets array
    EXPECT_EQ(n, 116u);
    // The 116 offsets take 464 bytes from 182, so the byte counts array starts at 646 and ends at
    // 1110.
    EXPECT_EQ(entryValue(f, 279), 182u + 4 * 116); // counts array
    EXPECT_EQ(entryValue(f, 258), 8u);
    EXPECT_EQ(entryValue(f, 262), 1u); // black is zero
    EXPECT_EQ(entryValue(f, 259), 1u);
    EXPECT_EQ(le32(f, 182), 1110u); // first strip: 182 + 8 x 116
    EXPECT_EQ(le32(f, 182 + 4), 1110u + 32300);
    // The first byte count is one full strip of 19 rows: 19 x 1700 = 32300.
    EXPECT_EQ(le32(f, 182 + 464), 32300u);
    // The last strip holds the rows left over: 2200 − 115 × 19 = 15 rows, which is 15 x 1700 =
    // 25500 bytes.
    EXPECT_EQ(le32(f, 182 + 464 + 4 * 115), 25500u); // last strip: 15 rows
    // Without compression the file is the 1110-byte header area followed by every pixel byte, with
    // no padding.
    EXPECT_EQ(f.size(), 1110u + 1700u * 2200u);

    std::vector<uint8_t> rows;
    for (int y = 0; y < 2200; ++y)
        rows.insert(rows.end(), bmp.row(y), bmp.row(y) + 1700);
    EXPECT_EQ(libtiffImage(path), rows);
}

TEST(TiffBitmap, LzwStripsStartEvenAndFollowEachOther) {
    tiftest::ScratchDir dir("qv_tiffbmp_lzw");
    TTIFFBitMap bmp = page8(1700, 2200, 2);
    const std::string path = dir / "page.tif";
    ASSERT_TRUE(bmp.SaveToTifFile(path, true));
    const auto f = tiftest::readBytes(path);
    uint32_t n = 0;
    entryValue(f, 273, &n);
    ASSERT_EQ(n, 116u);
    EXPECT_EQ(entryValue(f, 259), 5u);
    // The LZW layout has the same 116 strips, so the strip data also starts at 1110.
    uint32_t expectedOffset = 1110;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t off = le32(f, 182 + 4 * i), count = le32(f, 182 + 4 * (n + i));
        ASSERT_EQ(off, expectedOffset) << i;
        ASSERT_EQ(off % 2, 0u) << i;
        // The next strip starts right after this one, rounded up to an even offset. For example,
        // offset 1110 with count 1001 ends at 2111, and (2111 + 1) & ~1 gives 2112.
        expectedOffset = (off + count + 1) & ~1u;
        // The file writer adds no filler after the last strip, even when that strip ends on an odd
        // position.
        if (i + 1 == n) { // the file ends right after the last strip
            EXPECT_EQ(f.size(), off + count);
        }
    }
    std::vector<uint8_t> rows;
    for (int y = 0; y < 2200; ++y)
        rows.insert(rows.end(), bmp.row(y), bmp.row(y) + 1700);
    EXPECT_EQ(libtiffImage(path), rows);

    // The stream writer puts a filler byte after a strip that ends on an odd position.
    platform::MemoryStream s;
    ASSERT_TRUE(bmp.SaveTiffToStream(s, true));
    const auto& b = s.bytes();
    // The last offset is element n − 1 of the offsets array at 182; the last count is element n −
    // 1 of the counts array at 182 + 4n, so it sits at 182 + 4(2n − 1).
    const uint32_t lastOff = le32(b, 182 + 4 * (n - 1)), lastCount = le32(b, 182 + 4 * (2 * n - 1));
    // The stream is one byte longer than the last strip's end only when the count is odd.
    EXPECT_EQ(b.size(), size_t(lastOff + lastCount + (lastCount % 2)));
}

TEST(TiffBitmap, SingleStrip) {
    tiftest::ScratchDir dir("qv_tiffbmp_one");
    // The same small.tif is rewritten on each pass, once plain and once with LZW.
    for (bool lzw : {false, true}) {
        TTIFFBitMap bmp = page8(100, 10, 3);
        const std::string path = dir / "small.tif";
        ASSERT_TRUE(bmp.SaveToTifFile(path, lzw));
        const auto f = tiftest::readBytes(path);
        uint32_t n = 0;
        // With one strip, the offset and count fit in their entries' value fields, so no arrays
        // follow the directory and the strip data starts right at 182.
        EXPECT_EQ(entryValue(f, 273, &n), 182u);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(entryValue(f, 278), 10u);
        const uint32_t count = entryValue(f, 279);
        if (!lzw) {
            // The plain strip is 100 x 10 = 1000 bytes; the LZW count varies, so only the file
            // size is checked against it.
            EXPECT_EQ(count, 1000u);
        }
        EXPECT_EQ(f.size(), 182u + count) << lzw;
        EXPECT_EQ(libtiffImage(path).size(), 1000u) << lzw;
    }
}

TEST(TiffBitmap, EveryDepthReadsBackThroughAllLoadersAndLibtiff) {
    tiftest::ScratchDir dir("qv_tiffbmp_depths");
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0xC03010, 0x10A0F0};
    for (int bpp : {1, 4, 8, 24}) {
        for (bool lzw : {false, true}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, lzw " << lzw);
            platform::Bitmap src(37, 23, 24);
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    src.setPixel(x, y, colours[(x * 3 + y * 5) % (bpp == 24 ? 5 : 2)]);
            TTIFFBitMap bmp;
            static_cast<platform::Bitmap&>(bmp) = src.convertedTo(bpp);
            const std::string path = dir / "depth.tif";
            ASSERT_TRUE(bmp.SaveToTifFile(path, lzw));

            TIFF* t = TIFFOpen(path.c_str(), "r");
            ASSERT_NE(t, nullptr);
            std::vector<uint32_t> rgba(37 * 23);
            // libtiff's RGBA reader gives a reference decode for every depth; the loaders below
            // must agree with it pixel by pixel.
            ASSERT_EQ(TIFFReadRGBAImageOriented(t, 37, 23, rgba.data(), ORIENTATION_TOPLEFT, 0), 1);
            TIFFClose(t);

            TTIFFBitMap a, b, c;
            ASSERT_TRUE(a.LoadFromTifFile(path));
            ASSERT_TRUE(b.LoadFromTifFileEx(path));
            platform::MemoryStream s;
            ASSERT_TRUE(s.loadFromFile(path));
            ASSERT_TRUE(c.LoadTiffFromStream(s));
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x) {
                    const uint32_t want = src.color(x, y);
                    const uint32_t p = rgba[size_t(y) * 37 + size_t(x)];
                    // TIFFGetR, TIFFGetG and TIFFGetB take the channels from libtiff's packed
                    // pixel; they are repacked as 0xRRGGBB to match Bitmap::color.
                    ASSERT_EQ((TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p), want) << x << "," << y;
                    ASSERT_EQ(a.color(x, y), want) << x << "," << y;
                    ASSERT_EQ(b.color(x, y), want);
                    ASSERT_EQ(c.color(x, y), want);
                }
        }
    }
}

TEST(TiffBitmap, BlackTextOnWhiteAtEightBitsIsTwoLevels) {
    tiftest::ScratchDir dir("qv_tiffbmp_text");
    platform::Bitmap mono(200, 50, 1); // palette black, white: start all white
    // Setting every byte to 0xFF sets every 1-bit pixel to index 1, white in this palette,
    // including the padding bits of each row.
    std::fill(mono.pixels().begin(), mono.pixels().end(), 0xFF);
    for (int x = 20; x < 180; ++x)
        mono.setPixel(x, 25, 0);
    TTIFFBitMap bmp;
    static_cast<platform::Bitmap&>(bmp) = mono.convertedTo(4); // as the page step leaves it
    bmp.SetPixelFormat(8);
    const std::string path = dir / "text.tif";
    ASSERT_TRUE(bmp.SaveToTifFile(path, true));
    const auto img = libtiffImage(path);
    ASSERT_EQ(img.size(), 200u * 50u);
    // Even after the detour through 4 bits, the only grey values written are 0 and 255.
    EXPECT_EQ(std::set<uint8_t>(img.begin(), img.end()), (std::set<uint8_t>{0, 255}));
    // 25 * 200 + 20 is the first black pixel of the line.
    EXPECT_EQ(img[25 * 200 + 20], 0);
    EXPECT_EQ(img[0], 255);
}

TEST(TiffBitmap, SmoothWriterKeepsTopBits) {
    tiftest::ScratchDir dir("qv_tiffbmp_smooth");
    TTIFFBitMap bmp = page8(300, 80, 4);
    std::vector<uint8_t> rows;
    for (int y = 0; y < 80; ++y)
        rows.insert(rows.end(), bmp.row(y), bmp.row(y) + 300);
    const std::string path = dir / "smooth.tif";
    // With level 2, each decoded sample must equal the original with its two low bits cleared
    // (mask 0xFC).
    ASSERT_TRUE(bmp.SaveToTifFileSLZW(path, 2));
    const auto img = libtiffImage(path);
    ASSERT_EQ(img.size(), rows.size());
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_EQ(img[i], rows[i] & 0xFC) << i;
}

TEST(TiffBitmap, PaletteColourUsesTheSquareRootLevels) {
    tiftest::ScratchDir dir("qv_tiffbmp_palette");
    const std::string path = dir / "pal.tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 4);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    // A 4-bit palette has 16 entries per channel; libtiff colour maps hold 16-bit values.
    std::vector<uint16_t> r(16, 0), g(16, 0), b(16, 0);
    r[1] = 65535;
    g[2] = 65535;
    b[3] = 10000; // round(sqrt(10001)) - 1 = 99
    TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    // The two bytes pack the four 4-bit pixels 0, 1, 2 and 3, so each pixel shows one colour map
    // entry.
    uint8_t row[2] = {0x01, 0x23};
    ASSERT_EQ(TIFFWriteScanline(t, row, 0, 0), 1);
    TIFFClose(t);
    TTIFFBitMap bmp;
    ASSERT_TRUE(bmp.LoadFromTifFile(path));
    // The loader turns a palette image into 24 bits.
    EXPECT_EQ(bmp.bitsPerPixel(), 24);
    EXPECT_EQ(bmp.color(0, 0), 0x000000u);
    // A full 65535 maps to round(sqrt(65536)) − 1 = 255.
    EXPECT_EQ(bmp.color(1, 0), 0xFF0000u);
    EXPECT_EQ(bmp.color(2, 0), 0x00FF00u);
    EXPECT_EQ(bmp.color(3, 0), 0x000063u);
}

TEST(TiffBitmap, DamagedFilesGiveAnEmptyBitmap) {
    tiftest::ScratchDir dir("qv_tiffbmp_damage");
    // 32768 / 300 rounds down to 109 rows per strip, and 300 rows need ceil(300 / 109) = 3 strips,
    // so the offsets and counts are arrays at 182 and 194.
    TTIFFBitMap good = page8(300, 300, 5); // 300-byte rows: 109 rows a strip, 3 strips
    platform::MemoryStream s;
    ASSERT_TRUE(good.SaveTiffToStream(s, true));
    const std::vector<uint8_t> base = s.bytes();
    const size_t n = 3;
    // Entry 7 is tag 273 in the written order; its count field, 4 bytes in, must be 3 for the
    // damage offsets below to be right.
    ASSERT_EQ(le32(base, 10 + 12 * 7 + 4), n);
    // Gives the byte offset of the entry with the given index, using the order from
    // LetterPageStripLayout: 1 width, 3 bits per sample, 4 compression, 5 photometric, 7 strip
    // offsets, 9 samples per pixel, 10 rows per strip, 11 byte counts.
    auto entry = [](uint16_t index) { return size_t(10 + 12 * index); };
    using tiftest::setLe16;
    using tiftest::setLe32;
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"empty", [](auto& f) { f.clear(); }},
        {"header only", [](auto& f) { f.resize(8); }},
        {"cut in the directory", [](auto& f) { f.resize(100); }},
        {"cut in the strips", [](auto& f) { f.resize(f.size() - 300); }},
        {"big-endian mark", [](auto& f) { f[0] = f[1] = 'M'; }},
        {"directory offset past the end", [](auto& f) { setLe32(f, 4, 0xFFFFFFF0u); }},
        {"entry count past the end", [](auto& f) { setLe16(f, 8, 0xFFFF); }},
        {"width 0", [&](auto& f) { setLe16(f, entry(1) + 8, 0); }},
        {"width as a huge LONG",
         [&](auto& f) { setLe16(f, entry(1) + 2, 4), setLe32(f, entry(1) + 8, 70000); }},
        {"16 bits a sample", [&](auto& f) { setLe16(f, entry(3) + 8, 16); }},
        {"compression 7", [&](auto& f) { setLe16(f, entry(4) + 8, 7); }},
        {"palette colour without a map", [&](auto& f) { setLe16(f, entry(5) + 8, 3); }},
        {"strip offsets array past the end", [&](auto& f) { setLe32(f, entry(7) + 8, 0x7FFFFFF0u); }},
        {"strip count huge", [&](auto& f) { setLe32(f, entry(7) + 4, 0x3FFFFFFFu); }},
        {"one strip offset past the end", [](auto& f) { setLe32(f, 182 + 4, 0xFFFFFF00u); }},
        {"one byte count past the end", [&](auto& f) { setLe32(f, 182 + 4 * n + 4, 0xFFFFFF00u); }},
        {"byte counts fewer than offsets", [&](auto& f) { setLe32(f, entry(11) + 4, 2); }},
        {"zero rows a strip", [&](auto& f) { setLe16(f, entry(10) + 8, 0); }},
        {"two samples a pixel", [&](auto& f) { setLe16(f, entry(9) + 8, 2); }},
        {"garbage in a coded strip", [](auto& f) { std::fill(f.begin() + 200, f.begin() + 400, 0xFF); }},
        {"bad strip tag type", [&](auto& f) { setLe16(f, entry(7) + 2, 5); }},
    };
    for (const auto& d : damages) {
        // Each damage starts from an untouched copy, so the cases never add up.
        auto f = base;
        d.apply(f);
        TTIFFBitMap a, b, c;
        a.LoadTiffFromMemory(f.data(), f.size());
        const std::string path = dir / "damaged.tif";
        tiftest::writeBytes(path, f);
        b.LoadFromTifFileEx(path);
        platform::MemoryStream st;
        st.write(f.data(), f.size());
        c.LoadTiffFromStream(st);
        // The loaders' return values are not checked; the rule tested is only that each of the
        // three loaders leaves an empty bitmap.
        EXPECT_TRUE(a.empty() && b.empty() && c.empty()) << d.what;
    }
    // A missing file must make both file loaders return false.
    TTIFFBitMap none;
    EXPECT_FALSE(none.LoadFromTifFile(dir / "missing.tif"));
    EXPECT_FALSE(none.LoadFromTifFileEx(dir / "missing.tif"));
}

TEST(TiffBitmap, DirectoryReaders) {
    TTIFFBitMap bmp = page8(40, 3, 6);
    platform::MemoryStream s;
    ASSERT_TRUE(bmp.SaveTiffToStream(s, false));
    TIFD d;
    // The directory is read from offset 8 of the saved stream.
    ASSERT_TRUE(d.ReadInit(s.data(), s.bytes().size(), 8));
    EXPECT_EQ(d.GetTagIndex(256), 1u);
    // A tag that is absent gives the entry count, 14, one past the last index.
    EXPECT_EQ(d.GetTagIndex(999), 14u);
    EXPECT_EQ(d.TagType(1), 256);
    EXPECT_EQ(d.DataType(1), 3);
    // Entry 7 holds the strip offsets, and with one strip its count is 1.
    EXPECT_EQ(d.DataFieldLength(7), 1u);
    EXPECT_EQ(d.TagData(1), 40u);
    // An index past the entries gives 0.
    EXPECT_EQ(d.TagData(99), 0u);
    EXPECT_EQ(d.GetStripeCount(), 1u);
    // The map holds 256 red values, then 256 green, then 256 blue, so 256 + 7 is entry 7's green.
    d.colorMap.assign(3 * 256, 0);
    d.colorMap[256 + 7] = 65535;
    // A 16-bit 65535 comes back as 8-bit 255.
    EXPECT_EQ(d.GetColor(7, 1), 255);
    EXPECT_EQ(d.GetColor(7, 0), 0);
    // An index past 255 and a channel past 2 both give 0 instead of reading outside the map.
    EXPECT_EQ(d.GetColor(300, 0), 0);
    EXPECT_EQ(d.GetColor(7, 3), 0);
}

TEST(TiffBitmap, WriterRefusesWhatItCannotWrite) {
    tiftest::ScratchDir dir("qv_tiffbmp_refuse");
    TTIFFBitMap empty;
    EXPECT_FALSE(empty.SaveToTifFile(dir / "e.tif", true));
    TTIFFBitMap bmp = page8(10, 10, 7);
    EXPECT_FALSE(bmp.SaveToTifFile(dir / "no-such-folder/x.tif", false));
    // The smooth writer accepts level 2 but refuses level 5.
    EXPECT_FALSE(bmp.SaveToTifFileSLZW(dir / "s.tif", 5));
    // A row wider than the 32 KB strip target is a strip of its own.
    platform::Bitmap wide(40000, 3, 24);
    TIFD d;
    d.WriteInit(wide, false);
    // 40000 pixels of 3 bytes make a 120000-byte row, larger than 32768, so each strip is a single
    // row and the 3 rows make 3 strips.
    EXPECT_EQ(d.stripSize, 120000u);
    EXPECT_EQ(d.rowsPerStrip, 1u);
    EXPECT_EQ(d.stripCount, 3u);
}

// The road's in-memory writer makes 8-bit samples from a page of fewer bits as it codes:
// the file must be the one SetPixelFormat(8) and SaveToTifFile give, whatever the
// palette and the width's last partial byte.
TEST(TiffBitmap, BilevelPageIsWhatThePageTiffReadsBackAs) {
    std::vector<platform::Bitmap> pages;
    for (const PaletteCase& c : kPaletteCases)
        pages.push_back(noisePage(c));
    // An 8-bit page is checked together with the sub-8-bit cases.
    pages.push_back(page8(301, 17, 5));
    for (const platform::Bitmap& page : pages) {
        std::vector<uint8_t> tif;
        ASSERT_TRUE(TIFUtil().convertToTIF(platform::Bitmap(page), tif, true));
        platform::TiffG4 readBack;
        // TiffG4 reads back the in-memory TIFF as the page a later step would see; the page built
        // by bilevelPage must match its palette and pixels.
        ASSERT_TRUE(readBack.loadFromMemory(tif.data(), tif.size(), "page"));
        const platform::Bitmap bilevel = TIFUtil::bilevelPage(page);
        EXPECT_EQ(bilevel.palette(), readBack.page.palette());
        EXPECT_TRUE(bilevel.pixels() == readBack.page.pixels())
            << page.bitsPerPixel() << " bits, width " << page.width();
    }
    // Both an empty bitmap and a 24-bit bitmap make bilevelPage throw.
    EXPECT_THROW(TIFUtil::bilevelPage(platform::Bitmap()), std::invalid_argument);
    EXPECT_THROW(TIFUtil::bilevelPage(platform::Bitmap(4, 4, 24)), std::invalid_argument);
}

TEST(TiffBitmap, EightBitsFromFewerBitsMatchTheConvertedPage) {
    tiftest::ScratchDir dir("qv_tiffbmp_as8");
    for (const PaletteCase& c : kPaletteCases) {
        const platform::Bitmap page = noisePage(c);
        for (bool lzw : {true, false}) {
            TTIFFBitMap converted;
            static_cast<platform::Bitmap&>(converted) = page;
            converted.SetPixelFormat(8);
            // The file is rewritten on each pass and read back below as the reference bytes.
            ASSERT_TRUE(converted.SaveToTifFile(dir / "page.tif", lzw));
            TTIFFBitMap direct;
            static_cast<platform::Bitmap&>(direct) = page;
            std::vector<uint8_t> bytes;
            direct.SaveTifToMemoryAs8Bits(bytes, lzw);
            // The in-memory writer must produce the same bytes as the convert-then-save path, byte
            // for byte.
            EXPECT_TRUE(bytes == tiftest::readBytes(dir / "page.tif"))
                << c.bpp << " bits, width " << c.width << (lzw ? ", LZW" : "");
        }
    }
}

// The file form: a page bitmap file becomes an 8-bit TIFF that libtiff decodes to the same
// pixels; the source goes only when asked. A missing source answers 1 and changes no file;
// a source that is no bitmap answers 0 and writes nothing.
TEST(TiffBitmap, ConvertToTifFileFormAndItsMissingSource) {
    tiftest::ScratchDir dir("qv_tiffbmp_file");
    const TTIFFBitMap page = page8(301, 17, 9);
    std::vector<uint8_t> rows;
    for (int y = 0; y < page.height(); ++y)
        rows.insert(rows.end(), page.row(y), page.row(y) + page.width());
    // put writes text as a file's whole content; get reads a whole file back as text.
    auto put = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    auto get = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (bool deleteSource : {false, true}) {
        SCOPED_TRACE(deleteSource ? "source deleted" : "source kept");
        // The bitmap is saved again on each pass because the second pass deletes it.
        ASSERT_TRUE(page.saveToFile(dir / "page.BMP"));
        // A result of 0 means the conversion happened.
        EXPECT_EQ(TIFUtil().convertToTIF(dir / "page.BMP", dir / "page.TIF", true, deleteSource), 0);
        EXPECT_EQ(libtiffImage(dir / "page.TIF"), rows);
        EXPECT_EQ(std::filesystem::exists(dir / "page.BMP"), !deleteSource);
    }

    put(dir / "kept.TIF", "old");
    // A missing source returns 1 and leaves the existing target untouched.
    EXPECT_EQ(TIFUtil().convertToTIF(dir / "missing.BMP", dir / "kept.TIF", true, true), 1);
    EXPECT_EQ(get(dir / "kept.TIF"), "old");

    put(dir / "junk.BMP", "not a bitmap");
    // A source that is not a bitmap returns 0 but writes no target, and it keeps the source even
    // though deletion was asked for.
    EXPECT_EQ(TIFUtil().convertToTIF(dir / "junk.BMP", dir / "junk.TIF", true, true), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "junk.TIF"));
    EXPECT_TRUE(std::filesystem::exists(dir / "junk.BMP"));
}
