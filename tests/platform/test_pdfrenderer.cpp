#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/font/FontCatalog.h"
#include "platform/page/PageWriter.h"
#include "platform/render/PdfInfoUpdate.h"
#include "platform/render/PdfRenderer.h"
#include "tests/platform/test_pdfrenderer_support.h"

using namespace platform;
using namespace rendertest;

namespace {

constexpr double kPdfPrecision = 0.1; // points

class PdfRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdfimages"})
            if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }

    // Renders into a memory stream and saves it as a file the tools can read.
    std::string renderFile(const Document& doc, const PdfRenderer& r, const std::string& name = "out.pdf") {
        MemoryStream ms;
        r.render(doc, ms);
        std::string path = dir.file(name);
        EXPECT_TRUE(ms.saveToFile(path));
        return path;
    }

    void expectClean(const std::string& path) {
        ToolRun check = runTool("qpdf --check " + path + " 2>&1");
        // 0 only without errors and warnings (with warnings qpdf prints that it found no errors).
        EXPECT_EQ(check.status, 0) << check.out;
    }

    std::map<std::string, std::string> info(const std::string& path) {
        ToolRun r = runTool("pdfinfo -enc UTF-8 -f 1 -l 99 " + path);
        EXPECT_EQ(r.status, 0);
        std::map<std::string, std::string> fields;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
        return fields;
    }

    std::string text(const std::string& path) {
        return runTool("pdftotext -raw -enc UTF-8 " + path + " -").out;
    }

    struct Word {
        double xMin, yMin, xMax, yMax;
        std::string text;
    };
    std::vector<Word> words(const std::string& path) {
        std::string html = runTool("pdftotext -bbox -enc UTF-8 " + path + " -").out;
        std::regex re(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::vector<Word> out;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
            out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                           (*it)[5]});
        return out;
    }

    ScratchDir dir;
};

TEST_F(PdfRendererTest, PapersInfoAndTextReachTheOutsideTools) {
    Document doc;
    doc.title = "ignored by the renderer";
    doc.pages = {paper(8.5, 11, {font("Arial", 12), op::Text{1, 1, "Loan summary"}}),
                 paper(11, 8.5, {font("Times New Roman", 10, true), op::Text{1, 1, "Letter landscape"}}),
                 paper(8.5, 14, {font("Courier New", 10), op::Text{1, 1, "Legal portrait"}}),
                 paper(14, 8.5, {op::Text{1, 1, "Legal landscape"}})};
    PdfRenderer r;
    r.info = {"Quarterly (Q3) \\ report", "Vantrel Corporation", "Vantrel QVReports", "Vantrel Corporation"};
    std::string path = renderFile(doc, r);
    expectClean(path);

    auto fields = info(path);
    EXPECT_EQ(fields["Pages"], "4");
    EXPECT_EQ(fields["Title"], "Quarterly (Q3) \\ report");
    EXPECT_EQ(fields["Author"], "Vantrel Corporation");
    EXPECT_EQ(fields["Creator"], "Vantrel QVReports");
    EXPECT_EQ(fields["Producer"], "Vantrel Corporation");
    EXPECT_EQ(fields["Page    1 size"], "612 x 792 pts (letter)");
    EXPECT_EQ(fields["Page    2 size"], "792 x 612 pts (letter)");
    EXPECT_EQ(fields["Page    3 size"], "612 x 1008 pts");
    EXPECT_EQ(fields["Page    4 size"], "1008 x 612 pts");

    EXPECT_EQ(text(path), "Loan summary\n\fLetter landscape\n\fLegal portrait\n\fLegal landscape\n\f");
}

TEST_F(PdfRendererTest, InfoTextsOutsideAsciiAndEmptyFields) {
    struct Case {
        PdfDocumentInfo in;
        const char* title;    // as pdfinfo shows it, UTF-8
        const char* producer; // nullptr: no Producer at all (cairo's own never shows)
    } cases[] = {
        {{"Caf\xE9 M\xFCller", "", "", "Vantrel Corporation"}, "Café Müller", "Vantrel Corporation"},
        {{"\x80 100 \x93quoted\x94", "", "", "P"}, "€ 100 “quoted”", "P"},
        {{"", "", "", ""}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        PdfRenderer r;
        r.info = c.in;
        Document doc;
        doc.pages = {paper(8.5, 11)};
        std::string path = renderFile(doc, r);
        expectClean(path);
        auto fields = info(path);
        EXPECT_EQ(fields.count("Title"), c.title ? 1u : 0u);
        if (c.title) {
            EXPECT_EQ(fields["Title"], c.title);
        }
        EXPECT_EQ(fields.count("Producer"), c.producer ? 1u : 0u) << fields["Producer"];
        if (c.producer) {
            EXPECT_EQ(fields["Producer"], c.producer);
        }
        EXPECT_EQ(fields.count("Author"), 0u);
    }
    // Without a title of its own the renderer takes the document's.
    for (const char* given : {"", "Given"}) {
        PdfRenderer r;
        r.info.title = given;
        Document doc;
        doc.title = "Page writer title";
        doc.pages = {paper(8.5, 11)};
        EXPECT_EQ(info(renderFile(doc, r))["Title"], *given ? given : "Page writer title");
    }
}

TEST(PdfInfoUpdate, TextStrings) {
    const std::pair<std::string, std::string> cases[] = {
        {"Plain text", "(Plain text)"},
        {"a(b)c\\", "(a\\(b\\)c\\\\)"},
        {"Caf\xE9\n", "(Caf\\351\\012)"},                   // PDFDocEncoding agrees with Latin-1 here
        {"A\x80", "(\\376\\377\\000A \\254)"},              // the euro sign needs UTF-16BE
        {std::string("\x01", 1), "(\\376\\377\\000\\001)"}, // so does a control character
        {"", "()"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PdfInfoUpdate::textString(in), out) << in;
}

TEST(PdfInfoUpdate, TrailerIsCarriedOver) {
    const std::string tail = "0000004118 00000 n \ntrailer\n<< /Size 14\n   /Root 13 0 R\n   /Info 12 0 R\n"
                             "   /ID [<0A0B> <0C0D>]\n>>\nstartxref\n4171\n%%EOF\n";
    const std::string update =
        PdfInfoUpdate::build(tail, 5000, {"T", "", "", "P"}, DateTime{2024, 2, 29, 13, 5, 9});
    EXPECT_EQ(update,
              "12 0 obj\n<< /Title (T)\n /Producer (P)\n /CreationDate (D:20240229130509)\n>>\nendobj\n"
              "xref\n12 1\n0000005000 00000 n \n"
              "trailer\n<< /Size 14\n   /Root 13 0 R\n   /Info 12 0 R\n   /ID [<0A0B> <0C0D>]\n"
              "   /Prev 4171\n>>\nstartxref\n5082\n%%EOF\n");
    for (const char* bad : {"", "trailer\n<< /Size 3 >>\nstartxref\n9\n%%EOF\n", "startxref\n9\n%%EOF"})
        EXPECT_THROW(PdfInfoUpdate::build(bad, 100, {}, DateTime{}), std::runtime_error) << bad;
}

TEST_F(PdfRendererTest, TextIsDecodedAndPlacedWithTheCatalogWidths) {
    op::SetFont arial = font("Arial", 12);
    op::SetFont symbol = font("Symbol", 12);
    Document doc;
    doc.pages = {paper(8.5, 11,
                       {arial,
                        op::Text{1, 2,
                                 "Caf\xE9 \x96 \x80"
                                 "5 \x93ok\x94"},
                        op::Text{1, 3, "Width check"}, op::BlockText{1, 4, 5, "left middle right"}, symbol,
                        op::Text{1, 5, "abg"}})};
    std::string path = renderFile(doc, PdfRenderer());
    expectClean(path);
    EXPECT_EQ(text(path), "Café – €5 “ok”\nWidth check\nleft middle right\nαβγ\n\f");

    FontCatalog& fc = FontCatalog::instance();
    auto ws = words(path);
    auto find = [&](const std::string& w) {
        for (const Word& x : ws)
            if (x.text == w) return x;
        ADD_FAILURE() << "no word " << w;
        return Word{};
    };
    // Plain text: starts at X and ends where the catalog measured it, within the
    // PDF's own precision (glyph positions in thousandths of an em).
    EXPECT_NEAR(find("Width").xMin, 72, kPdfPrecision);
    EXPECT_NEAR(find("check").xMax, 72 + fc.textWidth(arial.font, "Width check"), kPdfPrecision);
    // Block text: fills the 5 inches, the room shared between the two blanks.
    const double room = 360 - fc.textWidth(arial.font, "left middle right");
    EXPECT_NEAR(find("left").xMin, 72, kPdfPrecision);
    EXPECT_NEAR(find("middle").xMin, 72 + fc.textWidth(arial.font, "left ") + room / 2, kPdfPrecision);
    EXPECT_NEAR(find("right").xMax, 72 + 360, kPdfPrecision);
}

// Texts that follow one another go to cairo together; the PDF must be byte for byte the
// one that drawing them one by one gives (a SetFont before each text makes the renderer
// draw it on its own). The pages put texts where cairo treats a call differently from
// its parts: across the page's edges (cairo clips them) and under such a clip, blanks
// only, off the page, too small to draw, next to shapes that cross the edges.
TEST(PdfTextRuns, TextsDrawnTogetherGiveThePdfOfTextsDrawnOneByOne) {
    op::SetFont arial = font("Arial", 10), tiny = font("Arial", 0.02), big = font("Times New Roman", 200);
    op::SetFont red = font("Arial", 10), underlined = font("Arial", 10), symbol = font("Symbol", 12);
    red.font.color = 0xFF0000;
    underlined.font.underline = true;
    const std::string line = "The quick brown fox jumps over the lazy dog";
    // The sample line n times, one under another from (x, y).
    auto rows = [&](double x, double y, int n = 1) {
        std::vector<Op> ops;
        for (int i = 0; i < n; ++i)
            ops.push_back(op::Text{x, y + 0.2 * i, line});
        return ops;
    };
    auto page = [](std::initializer_list<std::vector<Op>> parts) {
        std::vector<Op> ops;
        for (const auto& part : parts)
            ops.insert(ops.end(), part.begin(), part.end());
        return ops;
    };
    const std::vector<std::vector<Op>> pages = {
        page({{arial}, rows(1, 1, 2), {op::BlockText{1, 1.4, 6, line}, op::Text{1, 1.6, "x"}}}),
        // Across the right edge, then lines under it and beside it.
        page({{arial},
              rows(1, 1),
              rows(6, 1.2),
              {op::Text{1, 1.2, "beside"}, op::Text{2, 1.21, "on it"}},
              rows(1, 1.4, 2),
              rows(8.4, 2),
              rows(1, 2.2, 2)}),
        // Over the other edges, and off the page.
        page({{arial},
              rows(-0.05, 1),
              rows(1, 1.2),
              rows(1, 0.05),
              rows(1, 1.4),
              rows(1, 10.99),
              rows(1, 1.6),
              rows(-3, 2),
              rows(1, 2.2),
              rows(1, 12),
              rows(1, 2.4)}),
        // Blanks only (on a whole point and between), tiny and huge glyphs.
        page({{arial},
              rows(1, 1),
              {op::Text{1, 2, "   "}},
              rows(1, 1.2),
              {op::Text{1, 2.01, "    "}},
              rows(1, 1.4),
              {tiny},
              rows(1, 3, 2),
              {arial},
              rows(1, 1.6),
              {big, op::Text{1, 5, "Wg"}, op::Text{1, 8, "Wg"}, arial},
              rows(1, 9)}),
        // Colours, underlines, another encoding, shapes inside and across the edges.
        page({{arial},
              rows(1, 1),
              {red},
              rows(1, 1.2),
              {arial},
              rows(1, 1.4),
              {underlined},
              rows(1, 1.6),
              rows(6, 1.8),
              {arial},
              rows(1, 2),
              {symbol, op::Text{1, 2.2, "abg"}, op::Text{1, 2.4, "\xE5\xB4"}},
              {arial, op::Line{1, 3, 7, 3}},
              rows(1, 3.2, 2),
              {op::SetPen{0, 0.05, false}, op::Line{1, 4, 9, 4.5}},
              rows(1, 4.2),
              rows(1, 6, 2),
              {op::Shade{-1, 7, 2, 8, 30}},
              rows(1, 7.5),
              rows(3, 9, 2),
              {op::Rect{1, 10, 9, 12}},
              rows(1, 10.2),
              rows(1, 5, 2)}),
    };
    auto pdfOf = [](const Document& doc) {
        MemoryStream out;
        PdfRenderer().render(doc, out);
        std::string pdf(out.bytes().begin(), out.bytes().end());
        // The clock's part.
        pdf = std::regex_replace(pdf, std::regex(R"(/CreationDate \(D:\d+)"), "/CreationDate (D:");
        return std::regex_replace(pdf, std::regex(R"(/ID \[<[0-9a-f]+> ?<[0-9a-f]+>\])"), "/ID []");
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const double height : {11.0, 8.5}) { // the edges at other places: landscape
            Document together, oneByOne;
            together.pages = {paper(height == 11 ? 8.5 : 11, height, pages[i])};
            oneByOne.pages = {paper(height == 11 ? 8.5 : 11, height)};
            FontSpec current;
            for (const Op& o : pages[i]) {
                if (auto* f = std::get_if<op::SetFont>(&o)) current = f->font;
                if (std::holds_alternative<op::Text>(o) || std::holds_alternative<op::BlockText>(o))
                    oneByOne.pages[0].ops.push_back(op::SetFont{current});
                oneByOne.pages[0].ops.push_back(o);
            }
            EXPECT_EQ(pdfOf(together), pdfOf(oneByOne)) << "page " << i << ", height " << height;
        }
    }
}

TEST_F(PdfRendererTest, ShapesAndARepeatedImage) {
    auto logo = std::make_shared<Bitmap>(8, 8, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            logo->setPixel(x, y, (x + y) & 1);
    std::vector<Op> ops = {op::SetPen{0xFF0000, 0.02, true}, op::Line{1, 1, 7, 1},
                           op::SetBrush{0x00FF00, true},     op::Rect{1, 2, 3, 3},
                           op::Shade{4, 2, 6, 3, 25},        op::Image{1, 4, 1, 1, logo},
                           op::SetPen{0, 0, false},          op::Line{1, 9, 7, 9},
                           op::Image{5, 4, 2, 1, logo}}; // again on the page, at another scale
    Document doc;
    doc.pages = {paper(8.5, 11, ops), paper(8.5, 11, ops)};
    std::string path = renderFile(doc, PdfRenderer());
    // Each page lists its resources once (qpdf warns of a key written twice).
    expectClean(path);
    // The same bitmap, twice on each page, is embedded once.
    ToolRun list = runTool("pdfimages -list " + path);
    std::regex row(R"(^\s*(\d+)\s+\d+\s+image\s+8\s+8\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+(\d+)\s+0\s)");
    std::vector<std::pair<int, int>> found; // page, object
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) found.push_back({std::stoi(m[1]), std::stoi(m[2])});
    }
    ASSERT_EQ(found.size(), 4u) << list.out;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].first, i < 2 ? 1 : 2);
        EXPECT_EQ(found[i].second, found[0].second);
    }

    // Drawn by poppler at 200 dpi: grey levels where the shapes are.
    ASSERT_EQ(
        runTool("pdftoppm -r 200 -gray -aa no -aaVector no -f 1 -l 1 " + path + " " + dir.file("p")).status,
        0);
    std::ifstream pgm(dir.file("p-1.pgm"), std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    pgm >> magic >> w >> h >> maxv;
    pgm.get();
    std::vector<unsigned char> grey(size_t(w) * h);
    pgm.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
    ASSERT_EQ(w, 1700);
    auto darkest = [&](int x, int y0, int y1) {
        int v = 255;
        for (int y = y0; y <= y1; ++y)
            v = std::min<int>(v, grey[size_t(y) * w + x]);
        return v;
    };
    const std::tuple<int, int, int, int, int> probes[] = {
        // x, rows y0..y1, expected grey, tolerance
        {800, 1797, 1803, 0, 10},  // the line of a pen without width
        {400, 450, 550, 150, 20},  // the green fill (luminance of pure green)
        {1000, 450, 450, 191, 3},  // the 25 percent shade
        {800, 1000, 1100, 255, 0}, // white paper
        {1100, 820, 980, 0, 10},   // the bitmap's second drawing
    };
    for (auto [x, y0, y1, expected, tolerance] : probes)
        EXPECT_NEAR(darkest(x, y0, y1), expected, tolerance) << x << "," << y0;
}

TEST_F(PdfRendererTest, PdfWrittenBehindOtherBytesKeepsItsOffsets) {
    MemoryStream ms;
    ms.write(std::string("RECORD-HEADER"));
    Document doc;
    doc.pages = {paper(8.5, 11, {op::Text{1, 1, "Behind a header"}})};
    PdfRenderer r;
    r.info.producer = "Vantrel Corporation";
    r.render(doc, ms);
    std::string all(ms.bytes().begin(), ms.bytes().end());
    ASSERT_EQ(all.rfind("RECORD-HEADER", 0), 0u);
    std::ofstream(dir.file("tail.pdf"), std::ios::binary) << all.substr(13);
    expectClean(dir.file("tail.pdf"));
    EXPECT_EQ(info(dir.file("tail.pdf"))["Producer"], "Vantrel Corporation");
}

TEST_F(PdfRendererTest, EmptyDocumentIsOneBlankLetterPage) {
    std::string path = renderFile(Document{}, PdfRenderer());
    expectClean(path);
    auto fields = info(path);
    EXPECT_EQ(fields["Pages"], "1");
    EXPECT_EQ(fields["Page    1 size"], "612 x 792 pts (letter)");
}

TEST_F(PdfRendererTest, ComposedByThePageWriter) {
    MemoryStream pageStream;
    PageWriter w;
    w.setTitle("Writer title");
    w.setStream(&pageStream);
    w.setMargins(0.5, 0.5, 0.5, 0.5);
    w.onPrint = [](PageWriter& pw) {
        pw.setFont("Arial", 10);
        pw.setTab(1, Justify::Left, 2, 0.05, boxline::All, 10);
        pw.setTab(PageWriter::TabAfterPrevious, Justify::Right, 1.5, 0.05, boxline::All);
        pw.newLine();
        pw.tab("Borrower");
        pw.tab("1,250.00");
        pw.newLine();
        pw.setBold(true);
        pw.print("Total");
        pw.newPage();
        pw.print("Second page");
    };
    w.execute();

    PdfRenderer r;
    r.info = {"Writer title", "A", "C", "P"};
    MemoryStream pdf;
    r.render(pageStream.data(), size_t(pageStream.size()), pdf);
    ASSERT_TRUE(pdf.saveToFile(dir.file("w.pdf")));
    expectClean(dir.file("w.pdf"));
    EXPECT_EQ(info(dir.file("w.pdf"))["Pages"], "2");
    EXPECT_EQ(text(dir.file("w.pdf")), "Borrower 1,250.00\nTotal\n\fSecond page\n\f");
    // A right-justified cell ends at its width less the margin.
    auto ws = words(dir.file("w.pdf"));
    auto amount = std::find_if(ws.begin(), ws.end(), [](const Word& x) { return x.text == "1,250.00"; });
    ASSERT_NE(amount, ws.end());
    EXPECT_NEAR(amount->xMax, (3 + 1.5 - 0.05) * 72, kPdfPrecision);
}

// A stream that fails once a given number of bytes went through it.
class FailingStream final : public Stream {
public:
    explicit FailingStream(size_t budget) : budget_(budget) {}
    int64_t position() const override { return int64_t(inner_.position()); }
    void seek(int64_t pos) override { inner_.seek(pos); }
    int64_t size() const override { return inner_.size(); }
    size_t read(void* dst, size_t n) override { return inner_.read(dst, n); }
    void write(const void* src, size_t n) override {
        if (n > budget_) throw std::runtime_error("disk full");
        budget_ -= n;
        inner_.write(src, n);
    }
    void truncate(int64_t n) override { inner_.truncate(n); }

private:
    MemoryStream inner_;
    size_t budget_;
};

TEST_F(PdfRendererTest, FailuresAreReportedAndLeaveNoHalfDocument) {
    // Noise does not compress: the PDF is larger than the renderer's write buffer,
    // so writes fail both while cairo writes and afterwards.
    auto noise = std::make_shared<Bitmap>(256, 256, 24);
    uint32_t seed = 1;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            noise->setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    Document doc;
    doc.pages = {paper(8.5, 11, {op::Text{1, 1, "x"}, op::Image{1, 2, 2, 2, noise}})};
    PdfRenderer r;

    // A write failure at the start, in the middle and at the Info update.
    MemoryStream probe;
    r.render(doc, probe);
    for (size_t budget : {size_t(0), size_t(probe.size() / 2), size_t(probe.size() - 10)}) {
        FailingStream out(budget);
        try {
            r.render(doc, out);
            ADD_FAILURE() << "no failure at " << budget;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "disk full");
        }
        EXPECT_EQ(out.size(), 0) << budget;
    }

    // A limit on the PDF's length stops rendering there and leaves nothing behind.
    for (uint64_t limit : {uint64_t(1), uint64_t(probe.size() / 2), uint64_t(probe.size() - 1)}) {
        PdfRenderer limited;
        limited.maxBytes = limit;
        MemoryStream out;
        try {
            limited.render(doc, out);
            ADD_FAILURE() << "no stop at " << limit;
        } catch (const PdfTooLarge& e) {
            EXPECT_GT(e.bytesWritten, limit);
        }
        EXPECT_EQ(out.size(), 0) << limit;
    }
    PdfRenderer roomy;
    roomy.maxBytes = uint64_t(probe.size()) + 100;
    MemoryStream whole;
    roomy.render(doc, whole);
    EXPECT_EQ(whole.size(), probe.size());

    // A damaged page stream and an impossible page.
    MemoryStream ms;
    ms.write(std::string("KEEP"));
    const uint8_t junk[] = {'Q', 'V', 'P', 'S', 0xFF, 0xFF};
    EXPECT_THROW(r.render(junk, sizeof junk, ms), PageStreamError);
    Document bad;
    bad.pages = {paper(0, 11)};
    EXPECT_THROW(r.render(bad, ms), PageStreamError);
    EXPECT_EQ(ms.size(), 4);
}

TEST_F(PdfRendererTest, RenderToFile) {
    Document doc;
    doc.pages = {paper(8.5, 11, {op::Text{1, 1, "To a file"}})};
    std::vector<uint8_t> bytes = serialise(doc);
    PdfRenderer r;
    r.renderToFile(bytes.data(), bytes.size(), dir.file("a.pdf"));
    expectClean(dir.file("a.pdf"));
    EXPECT_EQ(text(dir.file("a.pdf")), "To a file\n\f");

    // A damaged stream leaves the earlier file as it was; a missing folder is an error.
    EXPECT_THROW(r.renderToFile(bytes.data(), bytes.size() - 3, dir.file("a.pdf")), PageStreamError);
    expectClean(dir.file("a.pdf"));
    EXPECT_THROW(r.renderToFile(bytes.data(), bytes.size(), dir.file("missing/a.pdf")), std::runtime_error);
}

} // namespace
