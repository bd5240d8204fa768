/*
 * Exercises TiffG4 and TiffG4Pages against libtiff and the tiffinfo tool: saving and appending
 * Group 4 pages, loading them back with tags and resolution, cutting grey and colour input down to
 * one bit, reporting failures through return values and lastError, copying or converting pages
 * from other files, and building a multi-page file in memory. Each test works inside a scratch
 * folder named after the process, writes files either through TiffG4 or directly with libtiff, and
 * then checks them by decoding with libtiff or by counting phrases in tiffinfo's output. In the
 * loaded and converted pages a pixel value of 1 stands for black.
 */
#include "platform/image/TiffG4.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using platform::Bitmap;
using platform::TiffG4;

namespace {

struct Scratch {
    // The process id keeps test processes that run at the same time apart; tests within one
    // process reuse the same folder one after another.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qv_tiffg4_" + std::to_string(::getpid()));
    Scratch() {
        // Clears whatever an earlier process with the same id left behind before the folder is
        // made again.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Returns a plain string so that `dir / "a.tif"` can go straight to calls that take
    // std::string.
    std::string operator/(const std::string& n) const { return (path / n).string(); }
};

std::string run(const std::string& command) {
    std::string out;
    // Standard error is merged in, so that tiffinfo's complaints end up in the text the tests
    // search for "rror".
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character past each hit, so overlapping hits count: "aa" in "aaa"
    // gives 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A page with a black bar whose place tells the pages apart.
Bitmap pageWithBar(int w, int h, int barY) {
    Bitmap b(w, h, 1); // palette black, white
    // All bits set makes every pixel index 1, white in this palette; the bar then sets index 0,
    // black.
    std::fill(b.pixels().begin(), b.pixels().end(), 0xFF);
    // The bar is five rows tall, clipped at the bottom edge, and leaves a margin of 10 pixels on
    // each side.
    for (int y = barY; y < barY + 5 && y < h; ++y)
        for (int x = 10; x < w - 10; ++x)
            b.setPixel(x, y, 0);
    return b;
}

} // namespace

TEST(TiffG4, MultiPageFilePassesTiffinfo) {
    Scratch dir;
    const std::string path = dir / "multi.tif";
    for (int p = 0; p < 3; ++p) {
        TiffG4 page;
        page.setPage(pageWithBar(1700, 2200, 100 + 500 * p));
        // Each page gets its own name, so each name being counted exactly once shows that every
        // directory kept its own tags.
        page.documentName = "./dll/REP" + std::to_string(p + 1) + ".TIF";
        page.imageDescription = "Vantrel Corporation";
        ASSERT_TRUE(p == 0 ? page.saveToFile(path) : page.appendToFile(path)) << page.lastError;
    }
    EXPECT_EQ(TiffG4::pageCount(path), 3);
    const std::string info = run("tiffinfo " + path);
    EXPECT_EQ(occurrences(info, "TIFF Directory at offset"), 3u) << info;
    EXPECT_EQ(occurrences(info, "Compression Scheme: CCITT Group 4"), 3u) << info;
    // The trailing newline stops a value that merely begins with 1, such as 16, from matching.
    EXPECT_EQ(occurrences(info, "Bits/Sample: 1\n"), 3u);
    EXPECT_EQ(occurrences(info, "Resolution: 200, 200 pixels/inch"), 3u);
    EXPECT_EQ(occurrences(info, "Image Width: 1700 Image Length: 2200"), 3u);
    EXPECT_EQ(occurrences(info, "ImageDescription: Vantrel Corporation"), 3u);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(occurrences(info, "DocumentName: ./dll/REP" + std::to_string(p) + ".TIF"), 1u) << info;
    // "rror" catches both "Error" and "error".
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;

    // Every page decodes with libtiff to what was drawn, in the order appended.
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    // One buffer serves all three pages because they all share the width of 1700 pixels.
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
    for (int p = 0; p < 3; ++p) {
        if (p) {
            ASSERT_TRUE(TIFFReadDirectory(t));
        }
        // For each page: the bar's first row, the row just above it, and row 2000, which lies
        // below every bar (at 100, 600 and 1100).
        for (uint32_t y : {uint32_t(100 + 500 * p), uint32_t(99 + 500 * p), uint32_t(2000)}) {
            // Every row from 0 through y is read in order, and only row y is left in the buffer
            // for the check.
            for (uint32_t r = 0; r <= y; ++r)
                ASSERT_EQ(TIFFReadScanline(t, line.data(), r, 0), 1);
            const bool bar = y >= uint32_t(100 + 500 * p) && y < uint32_t(105 + 500 * p);
            // Byte 100 holds pixels 800 to 807, well inside the bar's columns from 10 to 1689.
            EXPECT_EQ(line[100], bar ? 0xFF : 0x00) << "page " << p << " row " << y; // 1 = black
            // Scanline reads of a Group 4 strip run forward only: reopen the page.
            TIFFSetDirectory(t, uint16_t(p));
        }
    }
    TIFFClose(t);
}

TEST(TiffG4, LoadKeepsPixelsTagsAndResolution) {
    Scratch dir;
    TiffG4 a;
    a.setPage(pageWithBar(333, 77, 40));
    a.documentName = "page one";
    a.imageDescription = "desc";
    // Different horizontal and vertical values show that each axis is stored and read back
    // separately.
    a.dpiX = 300;
    a.dpiY = 150;
    ASSERT_TRUE(a.saveToFile(dir / "a.tif"));
    TiffG4 b;
    ASSERT_TRUE(b.loadFromFile(dir / "a.tif")) << b.lastError;
    // A width of 333 is not a multiple of 8, so these whole-vector equal checks also take in each
    // row's padding bits.
    EXPECT_EQ(b.page.pixels(), a.page.pixels());
    EXPECT_EQ(b.documentName, "page one");
    EXPECT_EQ(b.imageDescription, "desc");
    EXPECT_EQ(b.dpiX, 300);
    EXPECT_EQ(b.dpiY, 150);
    // Saving over a file replaces it: one page.
    ASSERT_TRUE(b.saveToFile(dir / "a.tif"));
    EXPECT_EQ(TiffG4::pageCount(dir / "a.tif"), 1);
}

TEST(TiffG4, GreyAndColourPagesAreCutAtHalfBrightness) {
    Scratch dir;
    // Grey levels across one row, in several sample layouts libtiff writes.
    const uint8_t levels[] = {0, 60, 127, 128, 200, 255};
    struct Case {
        uint16_t photometric, samples;
    } cases[] = {{PHOTOMETRIC_MINISBLACK, 1}, {PHOTOMETRIC_MINISWHITE, 1}, {PHOTOMETRIC_RGB, 3}};
    for (const auto& c : cases) {
        const std::string path = dir / "grey.tif";
        TIFF* t = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 6);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.photometric);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        std::vector<uint8_t> row;
        for (uint8_t l : levels)
            for (int s = 0; s < c.samples; ++s)
                row.push_back(c.photometric == PHOTOMETRIC_MINISWHITE ? uint8_t(255 - l) : l);
        ASSERT_EQ(TIFFWriteScanline(t, row.data(), 0, 0), 1);
        TIFFClose(t);
        TiffG4 g;
        ASSERT_TRUE(g.loadFromFile(path)) << g.lastError;
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(g.page.pixel(x, 0), levels[x] < 128 ? 1u : 0u)
                << "photometric " << c.photometric << " x " << x;
    }
    // From bitmaps: an inverted 1-bit palette, 8-bit grey and 24-bit colour.
    Bitmap inverted(9, 1, 1);
    // With the palette reversed, index 1 is black and the unset index 0 pixels are white.
    inverted.palette() = {0xFFFFFF, 0x000000};
    inverted.setPixel(8, 0, 1);
    Bitmap grey(2, 1, 8);
    // 30 lies below half brightness and turns black; 220 lies above and turns white.
    grey.setPixel(0, 0, 30);
    grey.setPixel(1, 0, 220);
    Bitmap rgb(2, 1, 24);
    rgb.setPixel(0, 0, 0x0000FF); // dark blue
    rgb.setPixel(1, 0, 0xFFFF00); // yellow
    TiffG4 g;
    // setPage goes by palette colour, not by index: the black pixel at x 8 stays 1 and the white
    // one at x 0 becomes 0.
    g.setPage(inverted);
    EXPECT_EQ(g.page.pixel(8, 0), 1u);
    EXPECT_EQ(g.page.pixel(0, 0), 0u);
    g.setPage(grey);
    EXPECT_EQ(g.page.pixel(0, 0), 1u);
    EXPECT_EQ(g.page.pixel(1, 0), 0u);
    g.setPage(rgb);
    EXPECT_EQ(g.page.pixel(0, 0), 1u);
    EXPECT_EQ(g.page.pixel(1, 0), 0u);
}

TEST(TiffG4, FailuresAreReportedNotPrinted) {
    Scratch dir;
    TiffG4 g;
    EXPECT_FALSE(g.loadFromFile(dir / "missing.tif"));
    EXPECT_FALSE(g.lastError.empty());
    EXPECT_TRUE(g.page.empty());
    // operator<< with a C string stops at the embedded \0, so the file holds only the three header
    // bytes "II*".
    std::ofstream(dir / "junk.tif") << "II*\0 this is not a TIFF at all";
    EXPECT_FALSE(g.loadFromFile(dir / "junk.tif"));
    EXPECT_FALSE(g.lastError.empty());
    // The failed loads left the page empty, so there is nothing to save.
    EXPECT_FALSE(g.saveToFile(dir / "page.tif")); // no page
    g.setPage(pageWithBar(20, 20, 2));
    // A folder that does not exist is not created, so the save fails.
    EXPECT_FALSE(g.saveToFile(dir / "no-folder/page.tif"));
    EXPECT_FALSE(g.lastError.empty());
    // A file that is missing counts as zero pages.
    EXPECT_EQ(TiffG4::pageCount(dir / "missing.tif"), 0);
}

TEST(TiffG4, AppendPageCopiesGroup4PagesAndConvertsOthers) {
    Scratch dir;
    TiffG4 first;
    // The bars at rows 5 and 20 tell the first and the copied page apart.
    first.setPage(pageWithBar(64, 40, 5));
    first.documentName = "one";
    ASSERT_TRUE(first.saveToFile(dir / "multi.tif"));
    TiffG4 second;
    second.setPage(pageWithBar(64, 40, 20));
    second.documentName = "two";
    second.imageDescription = "Vantrel Corporation";
    ASSERT_TRUE(second.saveToFile(dir / "two.tif"));
    // A grey LZW page, as another program might leave it.
    TIFF* t = TIFFOpen((dir / "grey.tif").c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // All-zero samples under MinIsBlack give a black page, which is expected to stay dark after
    // conversion.
    std::vector<uint8_t> row(16, 0);
    for (uint32_t y = 0; y < 2; ++y)
        ASSERT_EQ(TIFFWriteScanline(t, row.data(), y, 0), 1);
    TIFFClose(t);

    std::string error;
    // two.tif is already Group 4 and is copied; grey.tif is LZW and is converted on the way in.
    ASSERT_TRUE(TiffG4::appendPage(dir / "two.tif", dir / "multi.tif", &error)) << error;
    ASSERT_TRUE(TiffG4::appendPage(dir / "grey.tif", dir / "multi.tif", &error)) << error;
    // The failed append leaves multi.tif at its three pages, as the count below confirms.
    EXPECT_FALSE(TiffG4::appendPage(dir / "missing.tif", dir / "multi.tif", &error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(TiffG4::pageCount(dir / "multi.tif"), 3);

    const std::string info = run("tiffinfo " + dir / "multi.tif");
    EXPECT_EQ(occurrences(info, "Compression Scheme: CCITT Group 4"), 3u) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    // The copied page reads back exactly, tags included.
    TIFF* m = TIFFOpen((dir / "multi.tif").c_str(), "r");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(TIFFSetDirectory(m, 1));
    char* name = nullptr;
    ASSERT_EQ(TIFFGetField(m, TIFFTAG_DOCUMENTNAME, &name), 1);
    EXPECT_STREQ(name, "two");
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(m)));
    for (uint32_t y = 0; y < 40; ++y) {
        ASSERT_EQ(TIFFReadScanline(m, line.data(), y, 0), 1);
        // The rows decoded from the file match the bytes of the page held in memory, so both share
        // one bit layout.
        ASSERT_TRUE(std::equal(line.begin(), line.end(), second.page.row(int(y)))) << y;
    }
    ASSERT_TRUE(TIFFSetDirectory(m, 2));
    ASSERT_EQ(TIFFReadScanline(m, line.data(), 0, 0), 1);
    // 0xFF means the first eight pixels are all 1 bits, that is black.
    EXPECT_EQ(line[0], 0xFF); // black grey page: all dark
    TIFFClose(m);
}

// Pages gathered in memory give the file that writing page 1 and appending each further
// page's file gives, and a page that cannot be written leaves the pages before whole.
TEST(TiffG4, PagesInMemoryMatchTheAppendedFile) {
    Scratch dir;
    const std::string multi = dir / "multi.tif";
    // Portrait, landscape, a tiny page whose width is not a multiple of 8, and a bar near the foot
    // of the page.
    const Bitmap bitmaps[] = {pageWithBar(1700, 2200, 100), pageWithBar(2200, 1700, 900),
                              pageWithBar(13, 9, 2), pageWithBar(1700, 2200, 2000)};
    platform::TiffG4Pages pages;
    for (size_t p = 0; p < std::size(bitmaps); ++p) {
        TiffG4 page;
        page.setPage(bitmaps[p]);
        page.documentName = "./dll/REP" + std::to_string(p + 1) + ".TIF";
        page.imageDescription = "Vantrel Corporation";
        ASSERT_TRUE(pages.add(page)) << pages.lastError;
        // substr(6) drops "./dll/", so each single page lands in the scratch folder as, for
        // example, REP2.TIF.
        const std::string single = dir / page.documentName.substr(6);
        ASSERT_TRUE(page.saveToFile(p == 0 ? multi : single)) << page.lastError;
        if (p > 0) {
            ASSERT_TRUE(TiffG4::appendPage(single, multi));
        }
    }
    EXPECT_EQ(pages.pageCount(), 4);
    std::ifstream in(multi, std::ios::binary);
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
    // The pages gathered in memory must equal the appended file byte for byte.
    EXPECT_TRUE(pages.bytes() == onDisk);

    // Read back from memory as from the file.
    TiffG4 fromMemory, fromFile;
    ASSERT_TRUE(fromMemory.loadFromMemory(onDisk.data(), onDisk.size(), "multi")) << fromMemory.lastError;
    ASSERT_TRUE(fromFile.loadFromFile(multi));
    EXPECT_EQ(fromMemory.page.pixels(), fromFile.page.pixels());
    // Only the first page is loaded, so its name is the one read back.
    EXPECT_EQ(fromMemory.documentName, "./dll/REP1.TIF");
    EXPECT_FALSE(fromMemory.loadFromMemory(onDisk.data(), 100, "cut")); // the first strip is cut off
    EXPECT_FALSE(fromMemory.lastError.empty());

    TiffG4 empty;
    const size_t before = pages.bytes().size();
    // The empty page is refused, and both the byte count and the page count stay as they were.
    EXPECT_FALSE(pages.add(empty));
    EXPECT_FALSE(pages.lastError.empty());
    EXPECT_EQ(pages.bytes().size(), before);
    EXPECT_EQ(pages.pageCount(), 4);
    const std::vector<uint8_t> released = pages.release();
    // release hands over the gathered bytes, which are the same as the file on disk.
    EXPECT_TRUE(released == onDisk);
}
