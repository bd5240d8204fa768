/*
 * Tests the 1-bit page rasteriser in two ways. Documents built from paper() pages are serialised
 * and rendered either to numbered .BMP files, which BmpFile parses straight from their bytes, or
 * to in-memory Bitmaps probed with black, blackShare and inkRows. Positions are in inches and the
 * default resolution is 200 dpi, so one inch is 200 pixels, and every expected pixel below is
 * derived by that factor. The cases cover file names and headers, failures, pen widths, shade
 * patterns, text placement, image scaling, PageWriter output, out-of-range values, and one
 * renderer reused across pages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageWriter.h"
#include "platform/render/BitmapRenderer.h"
#include "platform/render/PdfRenderer.h"
#include "tests/platform/test_pdfrenderer_support.h"

using namespace platform;
using namespace rendertest;

namespace {

// Reads a 1-bit ".BMP" from its bytes, apart from the Bitmap class under test.
struct BmpFile {
    // Header fields stay zero when the file is too short or lacks the "BM" signature, so the size
    // checks then fail instead of the reads running past the end.
    int width = 0, height = 0, bpp = 0, ppmX = 0, ppmY = 0;
    uint32_t palette[2] = {};
    std::vector<uint8_t> bytes;
    uint32_t offset = 0;

    explicit BmpFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // 62 bytes is the 14-byte file header, the 40-byte info header and two 4-byte palette
        // entries; nothing shorter can hold the two colours read below.
        if (bytes.size() < 62 || bytes[0] != 'B' || bytes[1] != 'M') return;
        // Byte 10 holds the offset of the pixel data; width and height sit at 18 and 22, the bit
        // depth at 28, and the horizontal and vertical pixels per metre at 38 and 42.
        offset = u32(10);
        width = int(u32(18));
        height = int(u32(22));
        bpp = bytes[28];
        ppmX = int(u32(38));
        ppmY = int(u32(42));
        // Palette entries are stored blue, green, red, reserved; read little-endian, this gives
        // 0x00RRGGBB once the top byte is masked off.
        palette[0] = u32(54) & 0xFFFFFF;
        palette[1] = u32(58) & 0xFFFFFF;
    }
    uint32_t u32(size_t at) const {
        // Little-endian assembly; the top byte is widened to uint32_t first so that shifting it by
        // 24 cannot overflow a signed int.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    }
    // Palette index at (x, y), rows stored bottom-up.
    bool white(int x, int y) const {
        // Each row is padded to whole 32-bit words: a width of 1700 bits needs (1700 + 31) / 32 =
        // 53 words, so the stride is 212 bytes.
        size_t stride = ((size_t(width) + 31) / 32) * 4;
        size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) / 8;
        // The leftmost pixel is the most significant bit of its byte, and bytes.at throws if a
        // probe falls outside the file.
        return (bytes.at(at) >> (7 - x % 8)) & 1;
    }
};

// A pixel counts as black only when its colour is exactly 0.
bool black(const Bitmap& b, int x, int y) {
    return b.color(x, y) == 0;
}

// Black pixels in the box [x0, x1) x [y0, y1).
double blackShare(const Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += black(b, x, y);
    // The box must be non-empty, or this divides by zero.
    return double(n) / ((x1 - x0) * (y1 - y0));
}

TEST(BitmapRenderer, PageFilesSizesAndPixels) {
    ScratchDir dir;
    Document doc;
    // At 200 dpi the first rectangle covers pixels 200 to 400 across and 200 to 300 down, and the
    // second covers 100 to 200 on a 14 by 8.5 inch page; the probes below sit just inside and just
    // outside those edges.
    doc.pages = {paper(8.5, 11, {op::SetBrush{0, true}, op::Rect{1, 1, 2, 1.5}}),
                 paper(14, 8.5, {op::SetBrush{0, true}, op::Rect{0.5, 0.5, 1, 1}})};
    std::vector<uint8_t> bytes = serialise(doc);
    // The page number is inserted into the given name, so "X.BMP" becomes "X1.BMP" and "X2.BMP",
    // returned in page order.
    auto files = BitmapRenderer().renderToFiles(bytes.data(), bytes.size(), dir.file("X.BMP"));
    ASSERT_EQ(files, (std::vector<std::string>{dir.file("X1.BMP"), dir.file("X2.BMP")}));

    struct Page {
        int width, height;
        std::vector<std::tuple<int, int, bool>> pixels; // x, y, white
    } pages[] = {
        {1700,
         2200,
         {{300, 250, false},
          {201, 201, false},
          {399, 299, false},
          {0, 0, true},
          {1699, 2199, true},
          {150, 250, true},
          {450, 250, true},
          {300, 320, true}}},
        {2800, 1700, {{150, 150, false}, {50, 50, true}, {2799, 1699, true}, {250, 150, true}}},
    };
    for (size_t i = 0; i < files.size(); ++i) {
        BmpFile bmp(files[i]);
        EXPECT_EQ(bmp.width, pages[i].width);
        EXPECT_EQ(bmp.height, pages[i].height);
        EXPECT_EQ(bmp.bpp, 1);
        // 200 dots per inch over 0.0254 metres per inch is about 7874 pixels per metre.
        EXPECT_EQ(bmp.ppmX, 7874); // 200 dpi
        EXPECT_EQ(bmp.ppmY, 7874);
        // Palette index 0 must be black and index 1 white, which is what BmpFile::white relies on.
        EXPECT_EQ(bmp.palette[0], 0x000000u);
        EXPECT_EQ(bmp.palette[1], 0xFFFFFFu);
        for (auto [x, y, white] : pages[i].pixels)
            EXPECT_EQ(bmp.white(x, y), white) << "page " << i + 1 << " at " << x << "," << y;
    }
}

TEST(BitmapRenderer, FileNamesFollowTheGivenName) {
    ScratchDir dir;
    Document doc;
    doc.pages = {paper(8.5, 11)};
    std::vector<uint8_t> bytes = serialise(doc);
    // The number goes before the last extension, keeping its case; a name without an extension
    // gets "1.BMP" appended.
    const std::pair<const char*, const char*> cases[] = {
        {"page.BMP", "page1.BMP"}, {"page.bmp", "page1.bmp"}, {"reportCB.BMP", "reportCB1.BMP"},
        {"noext", "noext1.BMP"},   {"a.b.Bmp", "a.b1.Bmp"},
    };
    for (auto [given, made] : cases) {
        auto files = BitmapRenderer().renderToFiles(bytes.data(), bytes.size(), dir.file(given));
        EXPECT_EQ(files, std::vector<std::string>{dir.file(made)});
        EXPECT_TRUE(std::filesystem::exists(dir.file(made))) << made;
    }
}

TEST(BitmapRenderer, FailuresWriteNothingOrSayWhy) {
    ScratchDir dir;
    Document doc;
    doc.pages = {paper(8.5, 11)};
    std::vector<uint8_t> bytes = serialise(doc);
    BitmapRenderer r;
    // A stream one byte short is refused before any file exists, which is why the directory is
    // checked to be empty.
    EXPECT_THROW(r.renderToFiles(bytes.data(), bytes.size() - 1, dir.file("X.BMP")), PageStreamError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A target in a directory that does not exist makes the write fail.
    EXPECT_THROW(r.renderToFiles(bytes.data(), bytes.size(), dir.file("missing/X.BMP")), std::runtime_error);
    // A 500-inch page is 100000 pixels wide at 200 dpi.
    EXPECT_THROW(r.renderPage(paper(500, 11)), PageStreamError); // past the largest bitmap
    r.dpi = 0;
    EXPECT_THROW(r.renderPage(paper(8.5, 11)), std::invalid_argument);
    r.dpi = 100;
    // At 100 dpi a letter page is 850 by 1100 pixels, and 100 / 0.0254 gives 3937 pixels per
    // metre.
    Bitmap half = r.renderPage(paper(8.5, 11));
    EXPECT_EQ(half.width(), 850);
    EXPECT_EQ(half.height(), 1100);
    EXPECT_EQ(half.xPixelsPerMeter, 3937);
}

TEST(BitmapRenderer, PenWidthsInPixels) {
    struct Case {
        double width; // inches
        int rows;     // at 200 dpi
    } cases[] = {{0, 1}, {0.005, 1}, {0.01, 2}, {0.05, 10}};
    for (const Case& c : cases) {
        // Centred a quarter pixel off a pixel edge, so no row is a tie.
        const double y = 1 + 0.25 / 200;
        Bitmap b = BitmapRenderer().renderPage(
            paper(8.5, 11, {op::SetPen{0, c.width, false}, op::Line{1, y, 3, y}}));
        int rows = 0;
        // Column 400 is the middle of the line, which runs from x = 200 to 600.
        for (int py = 180; py < 220; ++py)
            rows += black(b, 400, py);
        EXPECT_EQ(rows, c.rows) << c.width;
        EXPECT_TRUE(black(b, 400, 200)) << c.width;
    }
    // A dotted line has gaps; a solid one has none.
    Bitmap dotted = BitmapRenderer().renderPage(
        paper(8.5, 11, {op::SetPen{0, 0.01, true}, op::Line{1, 1.00125, 3, 1.00125}}));
    // Only row 200, along the whole length of the line, is sampled; a solid pen would give a share
    // near 1.
    double share = blackShare(dotted, 200, 200, 600, 201);
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.5);
}

TEST(BitmapRenderer, ShadesAndColoursBecomeDotPatterns) {
    struct Case {
        std::vector<Op> ops;
        // Expected share of black, checked within 0.02 of the value.
        double share; // of black in the square (1, 1)-(2, 2)
    } cases[] = {
        {{op::Shade{1, 1, 2, 2, 0}}, 0},
        {{op::Shade{1, 1, 2, 2, 25}}, 0.25},
        {{op::Shade{1, 1, 2, 2, 50}}, 0.5},
        {{op::Shade{1, 1, 2, 2, 100}}, 1},
        {{op::Shade{1, 1, 2, 2, 150}}, 1}, // beyond 100 is black
        {{op::SetPen{0xFFFFFF, 0, false}, op::SetBrush{0x808080, true}, op::Rect{1, 1, 2, 2}}, 0.5},
    };
    for (const Case& c : cases) {
        Bitmap b = BitmapRenderer().renderPage(paper(8.5, 11, c.ops));
        // The sample stays two pixels inside the square's edges at 200 and 400, so outline or edge
        // rounding cannot move the share.
        EXPECT_NEAR(blackShare(b, 202, 202, 398, 398), c.share, 0.02) << c.share;
        // Pixel 190, 190 lies outside the square and must stay white.
        EXPECT_FALSE(black(b, 190, 190));
    }
}

// Rows [top, bottom] that hold black pixels in the columns [x0, x1).
std::pair<int, int> inkRows(const Bitmap& b, int x0, int x1) {
    // Both stay -1 when the columns hold no black at all.
    int top = -1, bottom = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (black(b, x, y)) {
                if (top < 0) top = y;
                bottom = y;
                // One black pixel is enough to mark the row, so the scan moves on to the next row.
                break;
            }
    return {top, bottom};
}

TEST(BitmapRenderer, TextOnItsBaselineWithSuperscriptAndDecorations) {
    FontCatalog& fc = FontCatalog::instance();
    op::SetFont f = font("Arial", 20);
    // The text width in points scaled to pixels at 200 dpi; the text starts at x = 200.
    const int width = int(fc.textWidth(f.font, "I I I") * 200 / 72);
    // "I I I" has gaps between its letters: only a decoration line is black across them.
    auto fullRows = [&](const Bitmap& b) {
        std::vector<int> rows;
        // A row counts only if it is black across the whole text, two pixels in from each end;
        // glyph strokes alone cannot do that because of the spaces.
        for (int y = 100; y < 260; ++y) {
            bool full = true;
            for (int x = 200 + 2; x < 200 + width - 2 && full; ++x)
                full = black(b, x, y);
            if (full) rows.push_back(y);
        }
        return rows;
    };
    struct Case {
        bool underline, strikeout, superscript;
        // A value of -1 skips the check, because an underline below the baseline would itself be
        // the last ink.
        int bottom; // last row of ink of the letters (the baseline is at row 200)
    } cases[] = {
        {false, false, false, 199},
        {false, false, true,
         199 - int(std::lround(FontCatalog::baselineRise([] {
                                   FontSpec s;
                                   s.size = 20;
                                   s.superscript = true;
                                   return s;
                               }()) *
                               200 / 72))},
        {true, false, false, -1},
        {false, true, false, 199},
    };
    for (const Case& c : cases) {
        op::SetFont styled = f;
        styled.font.underline = c.underline;
        styled.font.strikeout = c.strikeout;
        styled.font.superscript = c.superscript;
        Bitmap b = BitmapRenderer().renderPage(paper(8.5, 11, {styled, op::Text{1, 1, "I I I"}}));
        std::vector<int> rows = fullRows(b);
        // Rows fully black must appear exactly when a decoration is on.
        EXPECT_EQ(!rows.empty(), c.underline || c.strikeout);
        if (c.underline && !rows.empty()) {
            // The bar is centred where the face puts its underline's centre.
            FT_Face face = fc.face("Arial", false, false);
            // The face's underline position, in font units and negative below the baseline, is
            // scaled by size over units per em to points and then by 200/72 to pixels, which puts
            // the centre below row 200.
            const double centre = 200 - face->underline_position * 20.0 / face->units_per_EM * 200 / 72;
            EXPECT_NEAR((rows.front() + rows.back()) / 2.0, centre, 1.0);
        }
        for (int y : rows) {
            if (c.underline) {
                EXPECT_GT(y, 200);
            }
            if (c.strikeout) {
                EXPECT_LT(y, 200);
                // In integer arithmetic 20 * 200 / 72 / 2 is 27, so a strikeout row must lie
                // between 173 and 200, within the lower half of the em above the baseline.
                EXPECT_GT(y, 200 - 20 * 200 / 72 / 2);
            }
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(inkRows(b, 200, 200 + width).second, c.bottom, 1);
        }
        // The text starts at X: nothing left of it, ink within its first points.
        auto [top, bottom] = inkRows(b, 100, 200);
        EXPECT_EQ(top, -1);
    }
    // White text stays white on a black box.
    Bitmap b = BitmapRenderer().renderPage(paper(8.5, 11,
                                                 {op::SetBrush{0, true}, op::Rect{1, 0.5, 3, 1.5},
                                                  [] {
                                                      op::SetFont w = font("Arial", 40);
                                                      w.font.color = 0xFFFFFF;
                                                      return w;
                                                  }(),
                                                  op::Text{1.2, 1.2, "HHH"}}));
    // The box spans pixels 200 to 600 across and 100 to 300 down, and the text begins at 240 with
    // its baseline at 240; a share well short of 1 shows white glyphs cut into the black.
    EXPECT_GT(blackShare(b, 240, 110, 400, 240), 0.1);
    EXPECT_LT(blackShare(b, 240, 110, 400, 240), 0.9);
}

TEST(BitmapRenderer, ImagesKeepHardPixelEdges) {
    // Value 0 is black and 1 white, as black() tests against colour 0.
    auto checker = std::make_shared<Bitmap>(2, 2, 1);
    checker->setPixel(0, 0, 0);
    checker->setPixel(1, 0, 1);
    checker->setPixel(0, 1, 1);
    checker->setPixel(1, 1, 0);
    // Half an inch is 100 pixels, so each source pixel becomes a 50 by 50 block from 200 to 300;
    // pixels 249 and 250 on either side of a block edge must differ completely.
    Bitmap b = BitmapRenderer().renderPage(paper(8.5, 11, {op::Image{1, 1, 0.5, 0.5, checker}}));
    const std::tuple<int, int, bool> pixels[] = {{200, 200, true},  {249, 249, true}, {250, 249, false},
                                                 {249, 250, false}, {250, 250, true}, {299, 299, true},
                                                 {300, 300, false}, {199, 199, false}};
    for (auto [x, y, isBlack] : pixels)
        EXPECT_EQ(black(b, x, y), isBlack) << x << "," << y;
}

TEST(BitmapRenderer, ComposedByThePageWriter) {
    MemoryStream pageStream;
    PageWriter w;
    w.setStream(&pageStream);
    // The box positions read back from cellTop and cellBottom are in inches on the page, converted
    // to pixels by the factor of 200.
    w.setMargins(0.5, 0.5, 0.5, 0.5);
    double top = 0, bottom = 0;
    w.onPrint = [&](PageWriter& pw) {
        pw.setTab(1, Justify::Left, 2, 0.05, boxline::All);
        pw.newLine();
        top = pw.cellTop(1, 3);
        bottom = pw.cellBottom();
        pw.tab("Cell");
    };
    w.execute();
    Bitmap b =
        BitmapRenderer().renderPage(readPageStream(pageStream.data(), size_t(pageStream.size())).pages.at(0));
    const int t = int(std::lround(top * 200)), bt = int(std::lround(bottom * 200)), mid = (t + bt) / 2;
    // The box lines: top and bottom across the cell, left and right at 1 and 3 inches.
    for (int x : {300, 500})
        for (int y : {t, bt})
            EXPECT_TRUE(black(b, x, y) || black(b, x, y - 1)) << x << "," << y;
    EXPECT_TRUE(black(b, 200, mid) || black(b, 199, mid));
    EXPECT_TRUE(black(b, 600, mid) || black(b, 599, mid));
    // The middle of the cell is white inside, away from the lines and the text.
    EXPECT_FALSE(black(b, 500, mid));
    // The text area starts just inside the left line and stops short of the top and bottom lines,
    // so only glyph ink counts.
    EXPECT_GT(blackShare(b, 210, t + 2, 300, bt - 1), 0.02); // the text
}

// Values no page holds must not put cairo (or a font face shared by later
// renderings) into an error state: they draw nothing.
TEST(BitmapRenderer, ValuesBeyondAnyPageDrawNothingAndHarmNothing) {
    auto wide = std::make_shared<Bitmap>(3000, 2, 1);
    // Huge, negative, NaN, infinite, tiny and zero values are each put into every coordinate, size
    // and width of one page.
    for (double v : {1e300, -1e9, std::nan(""), double(INFINITY), 1e-300, 0.0}) {
        op::SetFont f = font("Arial", v);
        f.font.underline = f.font.superscript = true;
        std::vector<Op> ops = {f,
                               op::Text{v, v, "Hi"},
                               op::BlockText{1, 1, v, "a b"},
                               op::SetPen{0, v, true},
                               op::Line{v, 0, 1, v},
                               op::Rect{v, v, -v, 1},
                               op::Shade{0, 0, v, v, 50},
                               op::Image{v, v, v, v, wide},
                               op::Image{1, 1, v, v, wide}};
        Document doc;
        doc.pages = {paper(8.5, 11, ops)};
        MemoryStream pdf;
        // Both renderers share the font catalogue, so both are run on the same bad page.
        EXPECT_NO_THROW(PdfRenderer().render(doc, pdf)) << v;
        EXPECT_NO_THROW(BitmapRenderer().renderPage(doc.pages[0])) << v;
    }
    // A normal page drawn afterwards must still show ink, proving that the bad values left no
    // lasting error state.
    Bitmap b = BitmapRenderer().renderPage(paper(8.5, 11, {font("Arial", 40), op::Text{1, 1, "HHH"}}));
    EXPECT_GT(blackShare(b, 200, 130, 400, 200), 0.1);
}

} // namespace

// The canvas is kept from page to page and only what was drawn is made white again:
// a page must come out the same whatever was drawn before it.
TEST(BitmapRenderer, APageComesOutTheSameWhateverCameBefore) {
    // This page fills most of the canvas with shade, a solid box, a wide dotted diagonal and text,
    // so anything left over would show on the next page.
    const Page dense =
        paper(8.5, 11,
              {op::Shade{0.5, 0.5, 8, 10.5, 35}, op::SetBrush{0, true}, op::Rect{1, 1, 7.5, 2},
               op::SetPen{0, 0.05, true}, op::Line{0, 0, 8.5, 11}, op::Text{1, 3, "Dense page"}});
    const Page sparse = paper(8.5, 11, {op::Text{1, 1, "Sparse"}, op::Line{2, 9, 3, 9}});
    const Page wide = paper(11, 8.5, {op::Shade{0, 0, 11, 8.5, 60}});
    // A fresh renderer for each page gives the reference pixels.
    auto alone = [](const Page& p) { return BitmapRenderer().renderPage(p).pixels(); };
    BitmapRenderer kept;
    // The order mixes dense after sparse, repeats, and a landscape page, so the canvas also
    // changes shape between pages.
    for (const Page* p : {&dense, &sparse, &dense, &wide, &sparse, &sparse})
        EXPECT_EQ(kept.renderPage(*p).pixels(), alone(*p));
}
