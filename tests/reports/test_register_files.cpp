// The print-to-file entries of the registers: a bare file name in the service's output
// folder, the page stream recorded in memory whatever the output flags, the same pages
// as the buffer entry, and nothing written without a service.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Clock.h"
#include "reports/register/Printlar.h"
#include "reports/register/Printlar2.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Pins the platform clock to one fixed moment while the object lives and hands the real clock back
// with nullopt when it is destroyed, so declaring it first in a test holds the time steady for all
// the loops that follow.
struct FixedClock {
    FixedClock() { platform::setClockForTests(platform::DateTime{2024, 3, 8, 14, 5, 0, 0}); }
    ~FixedClock() { platform::setClockForTests(std::nullopt); }
};

// Each register's two entry points side by side. toFile writes through the request, while toBuffer
// fills a caller's buffer and returns an int. fixture names the sample data for that register, and
// every test loops over kEntries so both registers are checked the same way.
struct Entry {
    const char* name;
    const char* fixture;
    std::function<void(RepRequest&)> toFile;
    std::function<int(RepRequest&, char*)> toBuffer;
};
const Entry kEntries[] = {
    {"printLARReport", "PrintLAR.txt", [](RepRequest& r) { PrintLAR().printLARReport(&r); },
     [](RepRequest& r, char* b) { return PrintLAR().dllPrintLARReport(&r, b); }},
    {"printLAR2Report", "PrintLAR2.txt", [](RepRequest& r) { PrintLAR2().printLAR2Report(&r); },
     [](RepRequest& r, char* b) { return PrintLAR2().dllPrintLAR2Report(&r, b); }},
};

// Sorted so that comparisons do not depend on the order the directory iterator yields entries.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(folder))
        names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(RegisterFiles, WithoutAServiceOrWithAPathNothingIsWritten) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        {
            WorkFolder work;
            RepRequest request;
            // No output folder is set and no context is in scope, so the entry must leave only its
            // log file behind.
            request.fillFromDLLStrs("PrintLAR", "T", "out.pdf", "", true, false);
            e.toFile(request);
            EXPECT_EQ(filesIn(work.path()), std::vector<std::string>{"QVReportsDLL.LOG"});
            // The log names the output with its extension turned to ".PDF".
            EXPECT_EQ(miniLogLines(), (std::vector<std::string>{"QVR: * " + std::string(e.name) +
                                                                    ": no report service, nothing written",
                                                                "Mth: out.PDF"}));
        }
        WorkFolder work;
        std::filesystem::create_directory("out");
        // From here to the end of the iteration, the scope makes the "out" folder the service's
        // output folder.
        FolderContext ctx((work.path() / "out").string());
        ContextScope scope(&ctx);
        // Each name holds a parent step, a forward or back slash, or a double dot; every one must
        // be refused before anything is written.
        for (const std::string bad : {"../up.pdf", "a/b.pdf", "c\\d.pdf", "x..y.pdf"}) {
            RepRequest request;
            request.fillFromDLLStrs("PrintLAR", "T", bad, "", true, false);
            request.setOutputFolder(ctx.outputFolder());
            // The log is removed first so that log[0] is the first line this call wrote.
            std::filesystem::remove("QVReportsDLL.LOG");
            e.toFile(request);
            const std::vector<std::string> log = miniLogLines();
            ASSERT_FALSE(log.empty()) << bad;
            EXPECT_EQ(log[0], "QVR: * " + std::string(e.name) + ": output file name refused");
        }
        EXPECT_TRUE(std::filesystem::is_empty("out"));
        // The parent-step name did not escape "out" into the work folder either.
        EXPECT_TRUE(std::filesystem::exists("up.pdf") == false);
    }
}

TEST(RegisterFiles, PdfPageStreamAndTiffFromTheMemoryStream) {
    FixedClock clock;
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        WorkFolder work;
        std::filesystem::create_directory("out");
        FolderContext ctx((work.path() / "out").string());
        ContextScope scope(&ctx);
        const std::string data = fixture(e.fixture);

        // PDF: the rendered document under the name with ".PDF"; the slot is empty again.
        RepRequest pdfRequest;
        // The two flags choose PDF and TIFF output; this request asks for PDF only.
        pdfRequest.fillFromDLLStrs("PrintLAR", "Register", "reg.pdf", data, true, false);
        pdfRequest.setOutputFolder(ctx.outputFolder());
        e.toFile(pdfRequest);
        EXPECT_EQ(pdfRequest.getPageStream(), nullptr);
        // The file lands under the given name with its extension turned to ".PDF".
        const Pdf pdf = readPdf("out/reg.PDF");
        EXPECT_TRUE(pdf.qpdfClean);
        EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
        // Later checks compare against this page count.
        EXPECT_GE(pdf.pages, 3);
        std::filesystem::remove("out/reg.PDF");

        // No PDF: the page stream itself is the file, the very bytes the buffer entry
        // returns for the same request.
        RepRequest raw;
        raw.fillFromDLLStrs("PrintLAR", "Register", "raw.pdf", data, false, false);
        raw.setOutputFolder(ctx.outputFolder());
        e.toFile(raw);
        RepRequest same;
        same.fillFromDLLStrs("PrintLAR", "Register", "raw.pdf", data, false, false);
        // The same request without an output folder, run through the buffer entry, gives the
        // reference page stream.
        const std::string fromBuffer = classDocument(e.toBuffer, same);
        ASSERT_FALSE(fromBuffer.empty());
        EXPECT_EQ(qvtest::readFile("out/raw.PDF"), fromBuffer);
        // The stream has as many pages as the rendered PDF.
        EXPECT_EQ(pagesOf(fromBuffer).pages.size(), size_t(pdf.pages));
        std::filesystem::remove("out/raw.PDF");

        // TIFF without PDF: the conversion gets the recorded pages, not an empty stream.
        RepRequest tif;
        tif.fillFromDLLStrs("PrintLAR", "Register", "img.pdf", data, false, true);
        tif.setOutputFolder(ctx.outputFolder());
        // The TIFF conversion reports its steps on stdout. The page count in "Step 3" must equal
        // the PDF's, which proves the recorded pages reached it.
        testing::internal::CaptureStdout();
        e.toFile(tif);
        const std::string steps = testing::internal::GetCapturedStdout();
        EXPECT_NE(steps.find("Step 3: " + std::to_string(pdf.pages) + " Pages"), std::string::npos) << steps;
        // After the conversion, neither stream is left on the request.
        EXPECT_EQ(tif.getPageStream(), nullptr);
        EXPECT_EQ(tif.getOutputStream(), nullptr);
    }
}
