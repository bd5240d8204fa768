// The boarding data sheet's print-to-file entry: the report service's output folder,
// PDF on LEGAL paper, and the TIFF made from the page stream in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/boarding/Printbds.h"
#include "reports/core/Reprequest.h"
#include "test_report_service.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::ContextScope;
using qvtest::FolderContext;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Lists the bare names of the entries directly inside `folder`, in the order the directory
// iterator yields them; each comparison below expects exactly one name, so that order never
// matters.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        names.push_back(f.path().filename().string());
    return names;
}

} // namespace

// With no folder context in scope, the library's log is the only file left in the work folder. The
// mini log holds the skipped-write line and then the output name, whose extension is now in
// capitals.
TEST(BoardingSheetFile, WithoutAReportServiceNothingIsWritten) {
    WorkFolder work;
    RepRequest request;
    // The last two flags ask for a PDF and no TIFF; the next test swaps them to get a TIFF
    // instead.
    request.fillFromDLLStrs("PrintBDS", "T", "bds.pdf", fixture("PrintBDS_v1_one.txt"), true, false);
    PrintBDS().printBDSReport(&request);
    EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"QVReportsDLL.LOG"});
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{"QVR: * printBDSReport: no report service, nothing written",
                                        "Mth: bds.PDF"}));
}

TEST(BoardingSheetFile, PdfAndTiffInTheServiceFolder) {
    WorkFolder work;
    // The folder is created relative to the current directory, and the context names the same
    // folder through work.path(), so the work folder must be the current directory.
    std::filesystem::create_directory("out");
    FolderContext ctx((work.path() / "out").string());
    ContextScope scope(&ctx);

    RepRequest pdf;
    pdf.fillFromDLLStrs("PrintBDS", "Boarding Data Sheet", "bds.pdf", fixture("PrintBDS_v2_many.txt"), true,
                        false);
    pdf.setOutputFolder(ctx.outputFolder());
    PrintBDS().printBDSReport(&pdf);
    // After printing to a file, no page stream is left on the request for the caller.
    EXPECT_EQ(pdf.getPageStream(), nullptr);
    EXPECT_EQ(filesIn("out"), std::vector<std::string>{"bds.PDF"});
    const Pdf read = readPdf("out/bds.PDF");
    EXPECT_TRUE(read.qpdfClean);
    EXPECT_GE(read.pages, 3);
    // LEGAL paper is 8.5 x 14 in, which is 612 x 1008 points at 72 points per inch.
    EXPECT_EQ(read.pageSize, "612 x 1008 pts");
    EXPECT_NE(read.all().find("Customer Data Summary"), std::string::npos);
    // Removed so that the TIFF run's listing below shows only its own file.
    std::filesystem::remove("out/bds.PDF");

    // TIFF without PDF: the page stream stays in memory and the path holds the TIFF,
    // which the work-file clean-up leaves alone.
    RepRequest tif;
    tif.fillFromDLLStrs("PrintBDS", "Boarding Data Sheet", "bds.pdf", fixture("PrintBDS_v2_many.txt"), false,
                        true);
    tif.setOutputFolder(ctx.outputFolder());
    PrintBDS().printBDSReport(&tif);
    EXPECT_EQ(tif.getPageStream(), nullptr);
    EXPECT_EQ(filesIn("out"), std::vector<std::string>{"bds.TIF"});
    // "II*" begins a little-endian TIFF header.
    EXPECT_TRUE(qvtest::readFile("out/bds.TIF").starts_with("II*"));
    const std::string info = tool("tiffinfo -D out/bds.TIF 2>&1");
    int pages = 0;
    // Each "TIFF Directory" in the tiffinfo output is one page; the search resumes one character
    // past each hit.
    for (size_t at = 0; (at = info.find("TIFF Directory", at)) != std::string::npos; ++at)
        ++pages;
    // The same data gives as many TIFF pages as PDF pages.
    EXPECT_EQ(pages, read.pages);
    EXPECT_NE(info.find("CCITT Group 4"), std::string::npos);
    // 8.5 x 14 in at 200 dpi gives 1700 x 2800 pixels.
    EXPECT_NE(info.find("Image Width: 1700 Image Length: 2800"), std::string::npos);
}
