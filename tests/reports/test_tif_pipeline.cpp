// The TIFF road of a report request: page bitmaps, page TIFFs, the Group 4
// multi-page document, its work files and its progress lines.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>

#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"
#include "tests/reports/test_core_fixtures.h"
#include "tests/reports/test_tif_support.h"

using namespace qv::reports;

namespace {

namespace op = platform::op;

// Pages with one black bar each, at 1 + 0.5 x (first + k) inches from the top.
platform::MemoryStream barPages(int pages, int first) {
    platform::Document doc;
    doc.title = "bars";
    for (int k = 0; k < pages; ++k) {
        platform::Page p;
        const double y = 1 + 0.5 * (first + k);
        p.ops.push_back(op::SetBrush{0x000000, true});
        p.ops.push_back(op::Rect{1, y, 7.5, y + 0.2});
        doc.pages.push_back(p);
    }
    platform::MemoryStream s;
    platform::writePageStream(doc, s);
    return s;
}

// Which bar (0, 1, ...) each page of a TIFF carries, and the page tags.
struct Page {
    int bar = -1;
    std::string documentName;
};
std::vector<Page> readPages(const std::string& path, int bars) {
    std::vector<Page> pages;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t) return pages;
    do {
        Page page;
        char* name = nullptr;
        if (TIFFGetField(t, TIFFTAG_DOCUMENTNAME, &name) == 1) page.documentName = name;
        uint32_t h = 0;
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(t, line.data(), y, 0) != 1) break;
            for (int b = 0; b < bars; ++b)
                if (y == uint32_t((1 + 0.5 * b) * 200 + 20) && line[100] == 0xFF) page.bar = b; // 1 = black
        }
        pages.push_back(page);
    } while (TIFFReadDirectory(t));
    TIFFClose(t);
    return pages;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The trace lines reach standard output itself, not std::cout: captured at the file
// descriptor. text() ends the capture.
struct CaptureOut {
    bool done = false;
    CaptureOut() { testing::internal::CaptureStdout(); }
    ~CaptureOut() {
        if (!done) testing::internal::GetCapturedStdout();
    }
    std::string text() {
        done = true;
        return testing::internal::GetCapturedStdout();
    }
};

std::string documentOf(const RepRequest& r) {
    auto* m = dynamic_cast<platform::MemoryStream*>(r.getOutputStream());
    return m ? std::string(m->bytes().begin(), m->bytes().end()) : std::string("<no stream>");
}

} // namespace

TEST(TifPipeline, ReportPagesThenBureauPagesInOneGroup4Record) {
    qvtest::WorkFolder work;
    RepRequest r;
    r.fillFromDLLStrs("PrintBSK", "Sheet", "REP.TIF", "data", false, true);
    ASSERT_EQ(r.getFileName(), "REP.TIF");
    CaptureOut out;
    platform::MemoryStream bureau = barPages(2, 3);
    r.createCBRepBMPs(&bureau);
    EXPECT_EQ(filesIn("dll"), (std::vector<std::string>{"REPCB1.BMP", "REPCB2.BMP"}));
    platform::MemoryStream report = barPages(3, 0);
    report.seek(5); // wherever the report left it
    std::vector<char> buffer(RepRequest::kDllBufSize, 0);
    const int count = r.fillDLLBufFromStream(buffer.data(), &report);

    const std::string text = out.text();
    EXPECT_NE(text.find("Create CB Report .BMPs\nCreate CB Report .BMPs: done\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Step 1: ./dll/REP.TIF\nStep 2: ...\nStep 2b ..\nStep 3: 5 Pages 1 2 3 4 5\n"
                        "Step 4\nStep 5\nStep 6\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("***"), std::string::npos) << text;

    // The record: "07REP.TIF", eight digits of length, the TIFF.
    ASSERT_GT(count, 17);
    ASSERT_EQ(std::string(buffer.data(), 9), "07REP.TIF");
    const size_t length = std::stoul(std::string(buffer.data() + 9, 8));
    ASSERT_EQ(size_t(count), 17 + length);
    const std::string tif = work.path() / "record.tif";
    tiftest::writeBytes(tif, std::vector<uint8_t>(buffer.begin() + 17, buffer.begin() + count));

    const std::string info = tiftest::run("tiffinfo " + tif);
    auto occurrences = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = info.find(what); at != std::string::npos; at = info.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(occurrences("TIFF Directory at offset"), 5u) << info;
    EXPECT_EQ(occurrences("Compression Scheme: CCITT Group 4"), 5u);
    EXPECT_EQ(occurrences("Bits/Sample: 1\n"), 5u);
    EXPECT_EQ(occurrences("Resolution: 200, 200 pixels/inch"), 5u);
    EXPECT_EQ(occurrences("Image Width: 1700 Image Length: 2200"), 5u);
    EXPECT_EQ(occurrences("ImageDescription: Vantrel Corporation"), 5u);
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;

    const auto pages = readPages(tif, 5);
    ASSERT_EQ(pages.size(), 5u);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(pages[size_t(p)].bar, p) << "page " << p + 1; // report pages 1-3, then bureau pages
        EXPECT_EQ(pages[size_t(p)].documentName, "./dll/REP" + std::to_string(p + 1) + ".TIF");
    }
    // deleteWorkFiles is on: nothing of the conversion is left.
    EXPECT_TRUE(filesIn("dll").empty());
}

TEST(TifPipeline, EarlierWorkFilesNeverJoinAndTheResultReplacesTheOldOne) {
    qvtest::WorkFolder work;
    std::filesystem::create_directory("dll");
    {
        // An earlier request left three pages, bureau pages it never took up, and a result.
        RepRequest earlier;
        earlier.fillFromDLLStrs("PrintBSK", "Sheet", "REP.TIF", "earlier", false, true);
        earlier.setDeleteWorkFiles(false);
        CaptureOut quiet;
        platform::MemoryStream three = barPages(3, 2);
        earlier.processTIFStream(&three, "./dll/REP.TIF");
        platform::MemoryStream bureau = barPages(2, 5);
        earlier.createCBRepBMPs(&bureau);
    }
    // Work files hold report data: only their owner reads them.
    auto mode = [](const char* path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    for (const char* path : {"dll/REP.TIF", "dll/REPCB1.BMP", "dll/REPCB2.BMP"})
        EXPECT_EQ(mode(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << path;
    std::filesystem::copy_file("dll/REPCB1.BMP", "dll/REP2.BMP");
    std::filesystem::copy_file("dll/REPCB2.BMP", "dll/REP3.BMP");
    std::filesystem::copy_file("dll/REP.TIF", "dll/REP4.TIF");
    const auto oldResult = tiftest::readBytes("dll/REP.TIF");

    RepRequest r;
    r.fillFromDLLStrs("PrintMRS", "Report", "REP.TIF", "this one", false, true);
    r.setDeleteWorkFiles(false);
    CaptureOut out;
    platform::MemoryStream one = barPages(1, 0);
    r.processTIFStream(&one, "./dll/REP.TIF");
    const std::string text = out.text();
    EXPECT_NE(text.find("Step 2: .\nStep 2b \nStep 3: 1 Page 1\n"), std::string::npos) << text;

    const std::string document = documentOf(r);
    const auto pages = readPages("dll/REP.TIF", 8);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].bar, 0);
    EXPECT_EQ(pages[0].documentName, "./dll/REP1.TIF");
    EXPECT_EQ(tiftest::readBytes("dll/REP.TIF"), std::vector<uint8_t>(document.begin(), document.end()));
    EXPECT_NE(tiftest::readBytes("dll/REP.TIF"), oldResult);
    // With deleteWorkFiles off, only the result stays, beside the document of a request
    // whose name looks like a page of this base: that one is not a work file of ours.
    EXPECT_EQ(filesIn("dll"), (std::vector<std::string>{"REP.TIF", "REP4.TIF"}));
    EXPECT_EQ(tiftest::readBytes("dll/REP4.TIF"), oldResult);
}

TEST(TifPipeline, NoPageGivesAnEmptyDocumentAndSaysWhy) {
    qvtest::WorkFolder work;
    RepRequest r;
    r.fillFromDLLStrs("PrintMRS", "Report", "REP.TIF", "", false, true);
    // A first page TIFF left by an earlier run must not become this run's document.
    std::filesystem::create_directory("dll");
    tiftest::writeBytes("dll/REP1.TIF", std::vector<uint8_t>{'I', 'I', 42, 0});
    CaptureOut out;
    platform::MemoryStream damaged;
    damaged.write(std::string("not a page stream"));
    r.processTIFStream(&damaged, "./dll/REP.TIF");
    const std::string text = out.text();
    for (const char* line :
         {"*** QVReports.DLL: PrintRender Step 1 exception:\n", "    theStream->Size: 17\n",
          "*** QVReports.DLL: processTIFStream Step 1 exception\n    bmpFileName=./dll/REP.BMP\n",
          "Step 2: \nStep 2b \nStep 3: 0 Pages\nStep 4\nStep 5\n",
          "*** QVReports.DLL: processTIFStream Step 5 exception\n",
          "Step 6: tifMultiFileName does not exist\n        ./dll/REP.TIF\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n---\n" << text;
    EXPECT_TRUE(r.ownsOutputStream());
    EXPECT_EQ(documentOf(r), "");
    const auto log = qvtest::miniLogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "QVR: processTIFStream");
    EXPECT_EQ(log[1].rfind("Exc: Step 1: ", 0), 0u) << log[1];

    // A missing page stream ends the same way, never in a crash.
    CaptureOut again;
    RepRequest none;
    none.processTIFStream(nullptr, "./dll/NONE.TIF");
    EXPECT_EQ(documentOf(none), "");
}

namespace {

// A small report as the report classes draw one: a bold title, a shaded band (dithered),
// ruled boxes of text, a dotted rule, justified text and a logo; the second page is
// landscape. One bureau page follows.
platform::MemoryStream pinnedReport() {
    platform::Document doc;
    doc.title = "pinned";
    auto logo = std::make_shared<platform::Bitmap>(64, 32, 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            logo->setPixel(x, y, (x / 8 + y / 8) % 2);
    for (int p = 0; p < 2; ++p) {
        platform::Page page;
        if (p == 1) {
            page.orientation = platform::Orientation::Landscape;
            page.width = 11;
            page.height = 8.5;
        }
        platform::FontSpec title;
        title.size = 14;
        title.bold = true;
        page.ops.push_back(op::SetFont{title});
        page.ops.push_back(op::Text{0.5, 0.8, "Application status report - page " + std::to_string(p + 1)});
        page.ops.push_back(op::Image{6.5, 0.4, 1.0, 0.5, logo});
        page.ops.push_back(op::Shade{0.5, 1.0, 8.0, 1.3, 20});
        page.ops.push_back(op::SetFont{platform::FontSpec{}});
        page.ops.push_back(op::SetPen{0, 0.01, false});
        page.ops.push_back(op::SetBrush{0xFFFFFF, false});
        for (int l = 0; l < 12; ++l) {
            const double y = 1.6 + l * 0.25;
            page.ops.push_back(op::Rect{0.5, y - 0.18, 8.0, y + 0.06});
            page.ops.push_back(op::Text{0.6, y,
                                        "Borrower " + std::to_string(1000 + l) + "  Loan $" +
                                            std::to_string(125000 + 731 * l) + ".00  APPROVED"});
        }
        page.ops.push_back(op::SetPen{0, 0.02, true});
        page.ops.push_back(op::Line{0.5, 5.0, 8.0, 5.0});
        page.ops.push_back(op::BlockText{0.5, 5.4, 7.5, "Totals for the period are shown below."});
        doc.pages.push_back(page);
    }
    platform::MemoryStream s;
    platform::writePageStream(doc, s);
    return s;
}

} // namespace

// The whole road's bytes for one report, against a stored file. However the road runs,
// the same input gives the same document (set QV_WRITE_FIXTURES=1 to store it anew).
TEST(TifPipeline, DocumentBytesMatchTheStoredReport) {
    const std::string fixture = std::string(QV_TEST_DATA) + "/reports/pinned_report.tif";
    qvtest::WorkFolder work;
    RepRequest r;
    r.fillFromDLLStrs("PrintBSK", "Sheet", "PIN.TIF", "data", false, true);
    CaptureOut out;
    platform::MemoryStream bureau = barPages(1, 4);
    r.createCBRepBMPs(&bureau);
    platform::MemoryStream report = pinnedReport();
    r.processTIFStream(&report, "./dll/PIN.TIF");
    const std::string document = documentOf(r);
    ASSERT_FALSE(document.empty()) << out.text();
    EXPECT_TRUE(filesIn("dll").empty());
    if (std::getenv("QV_WRITE_FIXTURES")) tiftest::writeBytes(fixture, {document.begin(), document.end()});
    const auto stored = tiftest::readBytes(fixture);
    ASSERT_FALSE(stored.empty()) << "missing " << fixture;
    EXPECT_TRUE(std::vector<uint8_t>(document.begin(), document.end()) == stored)
        << "the document differs from " << fixture << " (" << document.size() << " against " << stored.size()
        << " bytes)";
}
