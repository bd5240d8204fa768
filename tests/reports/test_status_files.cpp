// The print-to-file entries of the status reports: output folder from the service,
// refused names, nothing written without a service; and where the data classes send
// their wrong-tag lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reprequest.h"
#include "reports/status/Asrdata.h"
#include "reports/status/Aswsdata.h"
#include "reports/status/Overridedata.h"
#include "reports/status/Printappstatus.h"
#include "reports/status/Printasr.h"
#include "reports/status/Printasws.h"
#include "reports/status/Printoverride.h"
#include "test_report_service.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::ContextScope;
using qvtest::FolderContext;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Pairs a label with a call into one status print class; the label is also the name the print
// method is expected to put in its log lines.
struct Entry {
    const char* name;
    std::function<void(RepRequest&)> print;
};
// The two list printers get 2 as their extra argument; the override and summary printers take only
// the request.
const Entry kEntries[] = {
    {"printAppStatusReport", [](RepRequest& r) { PrintAppStatus().printAppStatusReport(&r, 2); }},
    {"printASwSReport", [](RepRequest& r) { PrintASwS().printASwSReport(&r, 2); }},
    {"printOverrideReport", [](RepRequest& r) { PrintOverride().printOverrideReport(&r); }},
    {"printASRReport", [](RepRequest& r) { PrintASR().printASRReport(&r); }},
};

} // namespace

TEST(StatusFiles, WithoutAReportServiceNothingIsWritten) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        WorkFolder work;
        RepRequest request;
        // Arguments in order: report type, title, file name, data, PDF output on, TIF output off.
        // No output folder is set and no service is installed.
        request.fillFromDLLStrs("PrintNewApps", "T", "out.pdf", "", true, false);
        e.print(request);
        std::vector<std::string> files;
        // Lists the work folder recursively so a stray file at any depth would show up beside the
        // log.
        for (const auto& f : std::filesystem::recursive_directory_iterator(work.path()))
            files.push_back(f.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"QVReportsDLL.LOG"});
        // The second line shows the name already turned from out.pdf into out.PDF when the request
        // was filled.
        EXPECT_EQ(miniLogLines(), (std::vector<std::string>{"QVR: * " + std::string(e.name) +
                                                                ": no report service, nothing written",
                                                            "Mth: out.PDF"}));
    }
}

TEST(StatusFiles, ReportsGoToTheServiceFolderAndUnsafeNamesAreRefused) {
    WorkFolder work;
    // The relative "out" and work.path()/"out" must be the same folder, as must the relative log
    // and output paths below, so the test relies on the current folder being the work folder.
    std::filesystem::create_directory("out");
    FolderContext ctx((work.path() / "out").string());
    ContextScope scope(&ctx);
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        // Four refused shapes: a parent step, a forward slash, a backslash, and a double dot
        // inside a name with no separator at all.
        for (const std::string bad : {"../up.pdf", "a/b.pdf", "c\\d.pdf", "x..y.pdf"}) {
            RepRequest request;
            request.fillFromDLLStrs("PrintNewApps", "T", bad, "", true, false);
            request.setOutputFolder(ctx.outputFolder());
            // Removing the log before each print makes log[0] the first line written by this call
            // alone.
            std::filesystem::remove("QVReportsDLL.LOG");
            e.print(request);
            const std::vector<std::string> log = miniLogLines();
            ASSERT_FALSE(log.empty()) << bad;
            EXPECT_EQ(log[0], "QVR: * " + std::string(e.name) + ": output file name refused");
        }
        // Checked after every refused name of this entry, so none of them may have written
        // anything.
        EXPECT_TRUE(std::filesystem::is_empty("out"));

        RepRequest request;
        request.fillFromDLLStrs("PrintNewApps", "Status", "rep.pdf", "", true, false);
        request.setOutputFolder(ctx.outputFolder());
        e.print(request);
        // After a PDF print the request holds no page stream.
        EXPECT_EQ(request.getPageStream(), nullptr);
        const Pdf pdf = readPdf("out/rep.PDF");
        EXPECT_TRUE(pdf.qpdfClean);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
        EXPECT_NE(pdf.all().find("Demo Bank"), std::string::npos);
        std::filesystem::remove("out/rep.PDF");

        // Without PDF output the page stream itself is the file.
        RepRequest raw;
        // PDF output is off here, so the raw page stream is saved under the .PDF name and
        // readPageStream must parse it back as one page.
        raw.fillFromDLLStrs("PrintNewApps", "Status", "raw.pdf", "", false, false);
        raw.setOutputFolder(ctx.outputFolder());
        e.print(raw);
        platform::MemoryStream written;
        ASSERT_TRUE(written.loadFromFile("out/raw.PDF"));
        EXPECT_EQ(platform::readPageStream(written).pages.size(), 1u);
        std::filesystem::remove("out/raw.PDF");
    }
}

TEST(StatusFiles, WrongTagLinesGoToTheServiceLogWhereOneRuns) {
    struct Case {
        std::function<void(const std::string&)> parse;
        std::string line;
    };
    // 17 bytes: two 2-byte markers around the 13 letters of AppStatusData. The tag is right for
    // none of the three classes below.
    const std::string text = "<>AppStatusData<>";
    const Case cases[] = {
        {[](const std::string& t) { ASwSData().fromString(t); },
         "Not an <>AppStatusDataWithScore<> object string: 17 bytes: \"<>AppStatusData<>\""},
        {[](const std::string& t) { OverrideData().fromString(t); },
         "Not an <>OverrideData<> object string: 17 bytes: \"<>AppStatusData<>\""},
        {[](const std::string& t) { ASRData().fromString(t); },
         "Not a <>AppStatusSummary<> object string: 17 bytes: \"<>AppStatusData<>\""},
    };
    for (const Case& c : cases) {
        WorkFolder work;
        {
            // The inner block ends the ContextScope before the second parse, so that parse runs
            // with no service installed.
            FolderContext ctx(".");
            ContextScope scope(&ctx);
            c.parse(text);
            // With a service installed the wrong-tag line goes only to the context's lines and the
            // mini log stays empty.
            EXPECT_EQ(ctx.lines, std::vector<std::string>{c.line});
            EXPECT_TRUE(miniLogLines().empty());
        }
        c.parse(text);
        // Without a service the same line lands in the mini log instead.
        EXPECT_EQ(miniLogLines(), std::vector<std::string>{c.line});
    }
}
