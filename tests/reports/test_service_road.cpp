// The service road of the reports library: the report request filled from a service
// request, the per-report file exports and the test page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/page/PageStream.h"
#include "reports/core/Printtest.h"
#include "reports/core/Reprequest.h"
#include "test_core_fixtures.h"
#include "test_report_service.h"

using namespace qv::reports;

extern "C" {
// Declared with C linkage so the tests reach the exported print entries by their plain names. As
// the calls below use them, the arguments are report type, title, file name and data text, and
// each test expects an empty returned string after a print.
const char* _dllPrintTest(char*, char*, char*, char*);
const char* _dllPrintNewApps(char*, char*, char*, char*);
const char* _dllPrintBDS(char*, char*, char*, char*);
const char* _dllPrintLAR(char*, char*, char*, char*);
}

namespace fs = std::filesystem;
using qvtest::miniLogLines;
using qvtest::readFile;
using qvtest::WorkFolder;

namespace {

// Strips const so a std::string can feed the char* parameters of the C entries. The pointer is
// valid only while the string lives; for a temporary such as c("t") that ends with the full call
// expression.
char* c(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// Items are taken in the order title, file name, printer, then every further item as data. The
// second argument turns on PDF output, so out.txt comes back as out.PDF with its extension
// swapped.
TEST(RepRequestInitFromRequest, ParametersAreTitleFileNamePrinterThenData) {
    RepRequest req;
    const std::vector<std::string> sr{"My title", "out.txt", "Default", "data one", "data two"};
    ASSERT_TRUE(req.initFromRequest(sr, true, false));
    EXPECT_EQ(req.getTitle(), "My title");
    EXPECT_EQ(req.getFileName(), "out.PDF");
    EXPECT_EQ(req.getData().items, (std::vector<std::string>{"data one", "data two"}));

    // Three parameters: no data item; the TIFF flag names the file at fill time.
    RepRequest tif;
    const std::vector<std::string> three{"t", "abc.pdf", ""};
    // The third item may be empty and still counts toward the three needed. With both PDF and TIF
    // flags set the name gets the TIF extension, so TIF decides the name when both are on.
    ASSERT_TRUE(tif.initFromRequest(three, true, true));
    EXPECT_TRUE(tif.getData().items.empty());
    EXPECT_EQ(tif.getFileName(), "abc.TIF");
    EXPECT_TRUE(tif.getOutputTIF());
}

TEST(RepRequestInitFromRequest, FewerThanThreeParametersChangeNothing) {
    RepRequest req;
    // Every field is set first so the rejected call can be seen to leave title, name, both flags
    // and data unchanged, even though its flags (PDF off, TIF on) differ from these.
    req.fillFromDLLStrs("type", "old", "keep.PDF", "old data", true, false);
    const std::vector<std::string> two{"t", "f.txt"};
    // Two items are one short of the minimum of three, so the call returns false before any field
    // changes.
    EXPECT_FALSE(req.initFromRequest(two, false, true));
    EXPECT_EQ(req.getTitle(), "old");
    EXPECT_EQ(req.getFileName(), "keep.PDF");
    EXPECT_TRUE(req.getOutputPDF());
    EXPECT_FALSE(req.getOutputTIF());
    EXPECT_EQ(req.getData().items, std::vector<std::string>{"old data"});
}

std::string fixture(const std::string& name) {
    return readFile(fs::path(QV_TEST_DATA) / "reports" / name);
}

// Matches part of a line, since log lines and page texts carry prefixes around the message checked
// for.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(FileExports, WithoutServiceNothingIsPrintedAndTheLogSaysSo) {
    WorkFolder wf;
    // No FolderContext is installed, so the entry has no report service: it still returns an empty
    // string rather than null, writes no a.PDF and only logs a line naming itself.
    const char* r = _dllPrintNewApps(c("PrintNewApps"), c("t"), c("a.PDF"), c(fixture("PrintNewApps.txt")));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r, "");
    EXPECT_FALSE(fs::exists(wf.path() / "a.PDF"));
    EXPECT_TRUE(anyLineHas(miniLogLines(), "_dllPrintNewApps: no report service"));
}

TEST(FileExports, PrintIntoTheServiceOutputFolder) {
    WorkFolder wf;
    qvtest::FolderContext service(wf.path().string());
    // While this scope lives the entries find the FolderContext as their service and write into
    // the work folder it was built from.
    qvtest::ContextScope scope(&service);
    // Empty data: nothing to print. Any report type text prints the export's own report.
    EXPECT_STREQ(_dllPrintNewApps(c("PrintNewApps"), c("t"), c("empty.txt"), c("")), "");
    EXPECT_FALSE(fs::exists(wf.path() / "empty.PDF"));
    // An empty report type still prints, and apps.txt is written as apps.PDF; rfind at position 0
    // only tests that the bytes start with the %PDF signature.
    EXPECT_STREQ(_dllPrintNewApps(c(""), c("New apps"), c("apps.txt"), c(fixture("PrintNewApps.txt"))), "");
    const std::string pdf = readFile(wf.path() / "apps.PDF");
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // The boarding sheet export prints the standard sheet whatever version the data names.
    const std::string v5 = "<>BoardingDataSheet<>" +
                           qvtest::mapText({{"classificationData", qvtest::mapText({{"version", "5"}})}});
    // The data is the tag followed by a map whose classificationData map holds version 5; bds.PDF
    // is still produced.
    _dllPrintBDS(c("PrintBDS"), c("t"), c("bds.txt"), c(v5));
    EXPECT_TRUE(fs::exists(wf.path() / "bds.PDF"));
    // A name with a folder in it is refused.
    _dllPrintNewApps(c("x"), c("t"), c("../escape.txt"), c(fixture("PrintNewApps.txt")));
    // The escaping name would resolve one level above the work folder, so that is where the file
    // must not appear.
    EXPECT_FALSE(fs::exists(wf.path().parent_path() / "escape.PDF"));
}

TEST(TestPage, WritesThePageStreamItselfWhateverTheExtension) {
    WorkFolder wf;
    qvtest::FolderContext service(wf.path().string());
    qvtest::ContextScope scope(&service);
    // The all-empty round goes through the print class directly, because an empty name leaves no
    // file to read back.
    for (const auto& [title, name, file] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Hello", "test.txt", "test.PDF"}, {"", "", ""}}) {
        if (name.empty()) {
            // Empty title and file name: the lines still print, but no file can be named.
            RepRequest req;
            req.fillFromDLLStrs("", "", "", "", true, false);
            req.setOutputFolder(service.outputFolder());
            PrintTest().printTestReport(&req);
            continue;
        }
        EXPECT_STREQ(_dllPrintTest(c("any"), c(title), c(name), c("")), "");
        const std::string bytes = readFile(wf.path() / file);
        ASSERT_FALSE(bytes.empty());
        // Although named .PDF, the file must not start with %PDF: the test page writes the raw
        // page stream, which readPageStream parses back.
        EXPECT_NE(bytes.rfind("%PDF", 0), 0u);
        const platform::Document doc =
            platform::readPageStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.title, title);
        EXPECT_EQ(doc.pages[0].orientation, platform::Orientation::Portrait);
        std::vector<std::string> texts;
        // Stays 0 unless a text op begins with "Printed: ", so a missing stamp also fails the
        // position check.
        double stampY = 0;
        for (const auto& op : doc.pages[0].ops)
            if (const auto* t = std::get_if<platform::op::Text>(&op)) {
                texts.push_back(t->text);
                if (t->text.rfind("Printed: ", 0) == 0) stampY = t->y;
            }
        EXPECT_TRUE(anyLineHas(texts, "Hello world from TReportFiler TestPrint"));
        EXPECT_TRUE(anyLineHas(texts, "Title: " + title));
        // The page shows the name after the extension swap, test.PDF rather than the test.txt
        // passed in.
        EXPECT_TRUE(anyLineHas(texts, "FileName: " + file));
        EXPECT_DOUBLE_EQ(stampY, 10.75);
    }
}

} // namespace
