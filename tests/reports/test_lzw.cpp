#include "reports/core/Lzw_module.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <memory>
#include <stdexcept>

#include "reports/core/Tiffbmp.h"
#include "tests/reports/test_tif_support.h"

using namespace qv::reports;

namespace {

std::vector<uint8_t> encode(const std::vector<uint8_t>& in) {
    auto coder = std::make_unique<TLZW>();
    std::vector<uint8_t> out(TLZW::MaxEncodedLength(in.size()), 0);
    size_t length = in.size();
    const size_t returned = coder->EncodeLZW(in.data(), out.data(), out.size(), length);
    EXPECT_EQ(returned, length);
    out.resize(length);
    return out;
}

std::vector<uint8_t> decode(const std::vector<uint8_t>& coded, size_t room) {
    auto coder = std::make_unique<TLZW>();
    std::vector<uint8_t> out(room, 0xEE);
    out.resize(coder->DecodeLZW(coded.data(), coded.size(), out.data(), out.size()));
    return out;
}

// Codes at explicit widths, most significant bit first.
struct BitWriter {
    std::vector<uint8_t> bytes;
    size_t bits = 0;
    void put(uint32_t code, int width) {
        for (int i = width - 1; i >= 0; --i, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((code >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bits % 8));
        }
    }
};

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs of white and black of many lengths, as on a page, long enough to fill the table.
std::vector<uint8_t> pageRuns(size_t n) {
    std::vector<uint8_t> v;
    const auto lengths = tiftest::noise(n / 64, 8);
    for (size_t i = 0; v.size() < n; ++i)
        v.insert(v.end(), size_t(lengths[i % lengths.size()] % 97) * (i % 3 ? 5 : 1) + 1, i % 2 ? 0 : 255);
    v.resize(n);
    return v;
}

} // namespace

TEST(Lzw, CodesAreNineBitsMostSignificantFirst) {
    // One byte: clear code, the byte, end code; the length counts the byte where the
    // next code would start.
    EXPECT_EQ(encode({'A'}), (std::vector<uint8_t>{0x80, 0x10, 0x60, 0x20}));
    // Eight 9-bit codes end on a byte boundary: one trailing zero byte is counted.
    const auto six = encode({'A', 'B', 'C', 'D', 'E', 'F'});
    ASSERT_EQ(six.size(), 10u);
    EXPECT_EQ(six.back(), 0);
    EXPECT_EQ(encode({}), (std::vector<uint8_t>{0x80, 0x40, 0x40})); // clear, end
}

TEST(Lzw, RoundTripsAcrossWidthChangesAndTableResets) {
    const std::vector<std::vector<uint8_t>> inputs = {
        pageRuns(1000000), // runs of one byte met again and again, across table resets
        {0},
        {7, 7},
        std::vector<uint8_t>(100000, 'x'), // one long run: strings up to hundreds of bytes
        tiftest::noise(70000, 1),          // fills the table many times over
        tiftest::noise(50000, 2, 3),       // few symbols: long strings, slow growth
        concat({tiftest::noise(5000, 3), std::vector<uint8_t>(5000, 0), tiftest::noise(5000, 4, 2)}),
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        // A generous output shows any bytes decoded past the end code.
        EXPECT_EQ(decode(encode(inputs[i]), inputs[i].size() + 4096), inputs[i]) << "input " << i;
    }
}

TEST(Lzw, EndCodeComesAtTheWidthTheReaderExpects) {
    // Every prefix length: the table's last entry at the end runs through 510, 1022 and
    // 2046, where a reader widens before reading the end code.
    const auto data = tiftest::noise(3000, 5);
    for (size_t n = 1; n <= data.size(); ++n) {
        const std::vector<uint8_t> in(data.begin(), data.begin() + long(n));
        const auto out = decode(encode(in), n + 64);
        ASSERT_EQ(out, in) << "length " << n;
    }
}

TEST(Lzw, EncoderChecksItsOutputBound) {
    const auto in = tiftest::noise(4000, 6);
    for (size_t room : {size_t(0), size_t(2), size_t(100), size_t(4000)}) {
        auto coder = std::make_unique<TLZW>();
        std::vector<uint8_t> out(room + 16, 0);
        size_t length = in.size();
        EXPECT_THROW(coder->EncodeLZW(in.data(), out.data(), room, length), std::length_error) << room;
        for (size_t i = room; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << "written past the bound at " << i;
    }
    // The worst case fits the advertised size, for short inputs too.
    for (size_t n : {size_t(1), size_t(2), size_t(5), size_t(33), size_t(40000)}) {
        const auto data = tiftest::noise(n, 7);
        EXPECT_LE(encode(data).size(), TLZW::MaxEncodedLength(n));
    }
}

TEST(Lzw, SmoothEncoderClearsLowBits) {
    const auto in = tiftest::noise(20000, 8);
    auto coder = std::make_unique<TLZW>();
    std::vector<uint8_t> out(TLZW::MaxEncodedLength(in.size()), 0);
    size_t length = in.size();
    coder->SmoothEncodeLZW(in.data(), out.data(), out.size(), length, 2);
    out.resize(length);
    const auto back = decode(out, in.size());
    ASSERT_EQ(back.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(back[i], in[i] & 0xFC) << i;
    EXPECT_LT(out.size(), encode(in).size());
}

TEST(Lzw, DecoderStopsAtBadInputWithinItsBounds) {
    const auto text = tiftest::noise(6000, 9, 5);
    const auto coded = encode(text);
    BitWriter beyond; // clear, 'a', then a code two past the next free one
    beyond.put(256, 9);
    beyond.put('a', 9);
    beyond.put(260, 9);
    BitWriter firstNotByte;
    firstNotByte.put(256, 9);
    firstNotByte.put(300, 9);
    // 'a' over and over without a clear code: entries up to the table's end, then stop.
    BitWriter overflow;
    overflow.put(256, 9);
    int width = 9;
    for (int code = 0, last = 257; code < 5000; ++code) {
        overflow.put('a', width);
        if (code == 0) continue;
        ++last;
        if (last == 510 || last == 1022 || last == 2046) ++width;
        if (last == 4093) width = 9;
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        size_t room;
        size_t expected;
    } cases[] = {
        {"empty", {}, 100, 0},
        {"clear code only", {0x80, 0x00}, 100, 0},
        {"cut in half", std::vector<uint8_t>(coded.begin(), coded.begin() + long(coded.size() / 2)), 10000,
         0},
        {"output smaller than the data", coded, 1000, 1000},
        {"code beyond the next free one", beyond.bytes, 100, 1},
        {"first code not a byte", firstNotByte.bytes, 100, 0},
        {"table never cleared", overflow.bytes, 10000, 1 + (4095 - 257)},
    };
    for (const auto& c : cases) {
        const auto out = decode(c.input, c.room);
        if (c.expected) {
            EXPECT_EQ(out.size(), c.expected) << c.what;
        }
        EXPECT_LE(out.size(), c.room) << c.what;
        // Whatever comes out is the start of the coded data.
        if (c.input == coded || std::string(c.what) == "cut in half") {
            EXPECT_TRUE(std::equal(out.begin(), out.end(), text.begin())) << c.what;
        }
    }
}

// Our LZW page TIFF, read strip by strip with libtiff.
TEST(Lzw, LibtiffDecodesOurStripsByteForByte) {
    tiftest::ScratchDir dir("qv_lzw_libtiff");
    struct Case {
        int width, height, alphabet;
    } cases[] = {{1700, 60, 256}, {1700, 200, 3}, {31, 7, 256}, {4000, 20, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TTIFFBitMap bmp;
        static_cast<platform::Bitmap&>(bmp) = platform::Bitmap(c.width, c.height, 8);
        const auto px =
            tiftest::noise(size_t(c.width) * size_t(c.height), uint32_t(c.width + c.alphabet), c.alphabet);
        for (int y = 0; y < c.height; ++y)
            std::copy_n(&px[size_t(y) * size_t(c.width)], c.width, bmp.row(y));
        const std::string path = dir / "page.tif";
        ASSERT_TRUE(bmp.SaveToTifFile(path, true));

        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(t, nullptr);
        uint16_t compression = 0;
        TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
        EXPECT_EQ(compression, COMPRESSION_LZW);
        const tmsize_t stripSize = TIFFStripSize(t);
        std::vector<uint8_t> strip(size_t(stripSize) + 16);
        size_t at = 0;
        for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
            const tmsize_t got = TIFFReadEncodedStrip(t, s, strip.data(), stripSize);
            ASSERT_GT(got, 0) << "strip " << s;
            ASSERT_TRUE(std::equal(strip.begin(), strip.begin() + got, px.begin() + long(at)))
                << "strip " << s;
            at += size_t(got);
        }
        EXPECT_EQ(at, px.size());
        TIFFClose(t);
    }
}

// libtiff's LZW strips, read with our decoder and through our loader (with and without
// horizontal differencing).
TEST(Lzw, OurDecoderReadsLibtiffStrips) {
    tiftest::ScratchDir dir("qv_lzw_ours");
    for (uint16_t predictor : {uint16_t(1), uint16_t(2)}) {
        for (uint16_t samples : {uint16_t(1), uint16_t(3)}) {
            SCOPED_TRACE(testing::Message() << "predictor " << predictor << ", samples " << samples);
            const uint32_t w = 523, h = 97;
            const size_t rowBytes = size_t(w) * samples;
            const auto px = tiftest::noise(rowBytes * h, 11 + samples, samples == 1 ? 256 : 6);
            const std::string path = dir / "libtiff.tif";
            TIFF* t = TIFFOpen(path.c_str(), "w");
            ASSERT_NE(t, nullptr);
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            TIFFSetField(t, TIFFTAG_PREDICTOR, predictor);
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 40);
            std::vector<uint8_t> line(rowBytes); // libtiff differences the row it is given in place
            for (uint32_t y = 0; y < h; ++y) {
                std::copy_n(&px[y * rowBytes], rowBytes, line.begin());
                ASSERT_EQ(TIFFWriteScanline(t, line.data(), y, 0), 1);
            }
            TIFFClose(t);

            if (predictor == 1) {
                t = TIFFOpen(path.c_str(), "r");
                ASSERT_NE(t, nullptr);
                std::vector<uint8_t> raw(size_t(TIFFRawStripSize(t, 0)) * 2 + 64);
                for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
                    const tmsize_t n = TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size()));
                    ASSERT_GT(n, 0);
                    const size_t rows = std::min<size_t>(40, h - s * 40);
                    const auto out =
                        decode(std::vector<uint8_t>(raw.begin(), raw.begin() + n), rows * rowBytes);
                    ASSERT_EQ(out.size(), rows * rowBytes) << "strip " << s;
                    ASSERT_TRUE(std::equal(out.begin(), out.end(), px.begin() + long(s * 40 * rowBytes)))
                        << s;
                }
                TIFFClose(t);
            }

            TTIFFBitMap bmp;
            ASSERT_TRUE(bmp.LoadFromTifFile(path));
            ASSERT_EQ(bmp.width(), int(w));
            ASSERT_EQ(bmp.height(), int(h));
            for (uint32_t y = 0; y < h; y += 7)
                for (uint32_t x = 0; x < w; x += 5) {
                    const uint8_t* s = &px[y * rowBytes + x * samples];
                    const uint32_t expected = samples == 1
                                                  ? (uint32_t(s[0]) * 0x010101u)
                                                  : (uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2]);
                    ASSERT_EQ(bmp.color(int(x), int(y)), expected) << x << "," << y;
                }
        }
    }
}
