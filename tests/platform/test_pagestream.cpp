/*
 * Tests the binary page stream: writePageStream turns a Document of pages and drawing operations
 * into bytes, and readPageStream rebuilds it from a buffer or from a stream. A small document is
 * checked byte for byte, a sample using every operation is round-tripped to identical bytes,
 * bitmaps with unusual palettes are checked for readability, and every truncation and each kind of
 * damaged field must raise PageStreamError naming its reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/page/PageStream.h"

using namespace platform;

namespace {

// Serialises through an in-memory stream and returns all its bytes.
std::vector<uint8_t> bytesOf(const Document& doc) {
    MemoryStream s;
    writePageStream(doc, s);
    return s.bytes();
}

// One page of every operation; the logo is drawn twice.
Document sample() {
    // A 4-bit bitmap with a set palette entry and resolution, so the round trip can check each
    // property of a shared bitmap.
    auto logo = std::make_shared<Bitmap>(3, 2, 4);
    logo->setPixel(2, 1, 9);
    logo->palette()[9] = 0x123456;
    logo->xPixelsPerMeter = 3780;
    Document d;
    // The length is given because the literal holds a NUL, which would otherwise end the string
    // early.
    d.title = std::string("T\xE9tle\0x", 7);
    Page p1;
    FontSpec f;
    f.name = "Times New Roman";
    f.size = 9.5;
    f.bold = f.underline = f.superscript = true;
    f.color = 0xFFFFFF;
    f.charset = 2;
    p1.ops.push_back(op::SetFont{f});
    p1.ops.push_back(op::Text{0.25, 10.75, "Page 1 \x80\xFF"});
    p1.ops.push_back(op::BlockText{1, 2, 6.5, "a b"});
    p1.ops.push_back(op::SetPen{0xFF0000, 0.02, true});
    p1.ops.push_back(op::SetBrush{0xD8D8D8, true});
    p1.ops.push_back(op::Line{0.5, 1, 8, 1});
    p1.ops.push_back(op::Rect{1, 1, 2, 2});
    p1.ops.push_back(op::Shade{1, 1, 2, 2, 15});
    p1.ops.push_back(op::Image{1, 2, 0.25, 0.125, logo});
    p1.ops.push_back(op::Image{3, 2, 0.5, 0.25, logo});
    d.pages.push_back(p1);
    Page p2;
    p2.paperName = "LEGAL";
    p2.orientation = Orientation::Landscape;
    p2.width = 14;
    p2.height = 8.5;
    d.pages.push_back(p2);
    return d;
}

} // namespace

TEST(PageStream, LayoutOfASmallStream) {
    // The documented layout, byte for byte: header, one page, one line.
    Document d;
    d.title = "T";
    Page p;
    p.ops.push_back(op::Line{1, 2, 3, 4});
    d.pages.push_back(p);
    // Magic, a four-byte version field, the title as a four-byte length then its bytes, the page
    // count, then a default page's paper name, orientation byte and size.
    std::vector<uint8_t> want = {'Q', 'V', 'P', 'S', 1,   0,   0,   0,   1,   0,   0,
                                 0,   'T', 1,   0,   0,   0,                           // title, 1 page
                                 6,   0,   0,   0,   'L', 'E', 'T', 'T', 'E', 'R', 0}; // paper, portrait
    auto f64 = [&](double v) {
        uint8_t b[8];
        // The test builds doubles from host memory, so it assumes the stream stores them
        // little-endian.
        std::memcpy(b, &v, 8); // little-endian host
        want.insert(want.end(), b, b + 8);
    };
    f64(8.5);
    f64(11);
    // Op count 1, then tag 6 for a line and its four coordinates.
    want.insert(want.end(), {1, 0, 0, 0, 6}); // one op: a line
    for (double v : {1.0, 2.0, 3.0, 4.0})
        f64(v);
    EXPECT_EQ(bytesOf(d), want);
}

TEST(PageStream, RoundTripKeepsEveryOperation) {
    const Document d = sample();
    const auto bytes = bytesOf(d);
    const Document back = readPageStream(bytes.data(), bytes.size());
    // Writing what was read must reproduce the same bytes exactly.
    EXPECT_EQ(bytesOf(back), bytes);
    EXPECT_EQ(back.title, d.title);
    ASSERT_EQ(back.pages.size(), 2u);
    EXPECT_EQ(back.pages[1].paperName, "LEGAL");
    EXPECT_EQ(back.pages[1].orientation, Orientation::Landscape);
    EXPECT_DOUBLE_EQ(back.pages[1].width, 14);
    const auto& ops = back.pages[0].ops;
    ASSERT_EQ(ops.size(), d.pages[0].ops.size());
    EXPECT_EQ(std::get<op::SetFont>(ops[0]).font, std::get<op::SetFont>(d.pages[0].ops[0]).font);
    EXPECT_EQ(std::get<op::Text>(ops[1]).text, "Page 1 \x80\xFF");
    EXPECT_EQ(std::get<op::Shade>(ops[7]).percent, 15);
    // The bitmap is stored once and both images share it after reading.
    auto a = std::get<op::Image>(ops[8]).bitmap, b = std::get<op::Image>(ops[9]).bitmap;
    // Both images hold the very same bitmap object, not two equal copies.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->bitsPerPixel(), 4);
    EXPECT_EQ(a->pixel(2, 1), 9u);
    EXPECT_EQ(a->palette()[9], 0x123456u);
    EXPECT_EQ(a->xPixelsPerMeter, 3780);
    EXPECT_DOUBLE_EQ(std::get<op::Image>(ops[9]).x, 3);

    // From a stream: from its position to its end, a file stream too.
    MemoryStream ms;
    ms.write("junk", 4);
    ms.write(bytes.data(), bytes.size());
    ms.seek(4);
    // Reading starts at the stream's position, here after the four junk bytes, and runs to the
    // end.
    EXPECT_EQ(readPageStream(ms).pages.size(), 2u);
    const std::string path = testing::TempDir() + "qv_pagestream_test.xrp";
    {
        FileStream f(path, FileStream::Mode::Create);
        // The writer's scope ends before the file is reopened for reading.
        writePageStream(d, f);
    }
    FileStream f(path, FileStream::Mode::Read);
    EXPECT_EQ(bytesOf(readPageStream(f)), bytes);
    std::filesystem::remove(path);
}

TEST(PageStream, BitmapsWithAPaletteOfAnotherSizeAreWrittenReadably) {
    // A bitmap may hold fewer palette entries than its depth has (the missing
    // ones draw black), or a stray one at 24 bits; the stream must still read.
    auto shortPal = std::make_shared<Bitmap>(2, 1, 8);
    // Only two entries for an 8-bit depth, so pixel value 200 has no palette entry.
    shortPal->palette() = {0x112233, 0x445566};
    shortPal->setPixel(0, 0, 1);
    shortPal->setPixel(1, 0, 200);
    auto rgb = std::make_shared<Bitmap>(1, 1, 24);
    rgb->setPixel(0, 0, 0xABCDEF);
    rgb->palette() = {0x000000, 0xFFFFFF};
    Document d;
    d.pages.emplace_back().ops = {op::Image{0, 0, 1, 1, shortPal}, op::Image{1, 0, 1, 1, rgb}};
    const auto bytes = bytesOf(d);
    const Document back = readPageStream(bytes.data(), bytes.size());
    const auto& a = *std::get<op::Image>(back.pages[0].ops[0]).bitmap;
    const auto& b = *std::get<op::Image>(back.pages[0].ops[1]).bitmap;
    // The palette is read back with all 256 entries, and each pixel keeps the colour it had
    // before.
    EXPECT_EQ(a.palette().size(), 256u);
    EXPECT_EQ(a.color(0, 0), shortPal->color(0, 0));
    EXPECT_EQ(a.color(1, 0), shortPal->color(1, 0));
    // A 24-bit pixel keeps its own colour, whatever palette it carried.
    EXPECT_EQ(b.color(0, 0), 0xABCDEFu);
}

TEST(PageStream, EveryTruncationIsAnError) {
    const auto bytes = bytesOf(sample());
    // Every prefix from zero bytes up to one byte short must be refused, never read partly.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(readPageStream(bytes.data(), n), PageStreamError) << "cut at " << n;
}

TEST(PageStream, DamagedStreamsAreRefusedWithTheirReason) {
    Document d;
    Page p;
    FontSpec f;
    p.ops.push_back(op::SetFont{f});
    p.ops.push_back(op::Shade{0, 0, 1, 1, 5});
    p.ops.push_back(op::Image{0, 0, 1, 1, std::make_shared<Bitmap>(1, 1, 1)});
    d.pages.push_back(p);
    const auto good = bytesOf(d);
    // The undamaged stream must read, so each failure below comes from its single change.
    ASSERT_NO_THROW(readPageStream(good.data(), good.size()));
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    auto putF = [](std::vector<uint8_t>& b, size_t at, double v) { std::memcpy(&b[at], &v, 8); };
    struct Case {
        const char* reason;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets: header 8, title 4, page count 4 (at 12), paper 4+6 (16), orientation (26),
    // size 16 (27), op count (43), font op (47): tag, name 4+5, size 8 (57), flags (65), colour, charset;
    // shade op (74): tag, box 32, percent (107); image op (111): tag, box 32, reference (144), bitmap
    // (148): width, height, depth (156), colours (157), palette 8, resolution 8, length (175), pixels.
    const Case cases[] = {
        {"no magic", [](auto& b) { b[0] = 'X'; }},
        {"version 2", [](auto& b) { b[4] = 2; }},
        {"header flags", [](auto& b) { b[6] = 1; }},
        {"page count", [&](auto& b) { put32(b, 12, 0xFFFFFFFF); }},
        {"paper name", [&](auto& b) { put32(b, 16, 100000); }},
        {"orientation", [](auto& b) { b[26] = 2; }},
        {"page size", [&](auto& b) { putF(b, 27, -8.5); }},
        {"not finite", [&](auto& b) { putF(b, 35, std::nan("")); }},
        {"operation count", [&](auto& b) { put32(b, 43, 0x7FFFFFFF); }},
        // More operations than the bytes left could hold at six bytes each.
        {"operation count", [&](auto& b) { put32(b, 43, uint32_t((b.size() - 47) / 6 + 1)); }},
        {"unknown operation 77", [](auto& b) { b[47] = 77; }},
        {"font size", [&](auto& b) { putF(b, 57, 0); }},
        {"style flags", [](auto& b) { b[65] = 0x40; }},
        {"shade percent", [&](auto& b) { put32(b, 107, 101); }},
        {"not yet defined", [&](auto& b) { put32(b, 144, 1); }},
        {"image size", [&](auto& b) { put32(b, 148, 0); }},
        {"depth", [](auto& b) { b[156] = 3; }},
        {"palette", [](auto& b) { b[157] = 3; }},
        {"pixel data", [&](auto& b) { put32(b, 175, 8); }},
        {"after the last page", [](auto& b) { b.push_back(0); }},
    };
    for (const Case& c : cases) {
        auto b = good;
        // Each case damages its own copy of the good stream, so the cases cannot affect each
        // other.
        c.damage(b);
        try {
            readPageStream(b.data(), b.size());
            ADD_FAILURE() << c.reason << ": accepted";
        } catch (const PageStreamError& e) {
            // The message must contain the case's reason; any other exception type escapes and
            // fails the test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}
