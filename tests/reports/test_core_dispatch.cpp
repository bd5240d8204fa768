// The report-type dispatch: which class prints which report type and data, and how the
// two roads answer failures, unknown types and classes not built yet.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "reports/core/Reportdispatch.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// One printer call as recorded: the row's class name, the mode, the request's output flags and its
// file name.
struct Call {
    std::string cls;
    int mode;
    bool pdf, tif;
    std::string fileName;
};
// Shared by every recording printer; each case clears it before dispatching.
std::vector<Call> calls;

// Row I of the library's registry prints through recordingPrinter<I>, which records the
// row's class and answers 100 + I.
constexpr size_t kMaxRows = 64;
template <size_t I> int recordingPrinter(RepRequest* r, int mode, char*) {
    calls.push_back(
        {reportDispatch().rows()[I].className, mode, r->getOutputPDF(), r->getOutputTIF(), r->getFileName()});
    return 100 + static_cast<int>(I);
}

// The same for the print-to-file entry of row I.
template <size_t I> void recordingFilePrinter(RepRequest* r, int mode) {
    calls.push_back(
        {reportDispatch().rows()[I].className, mode, r->getOutputPDF(), r->getOutputTIF(), r->getFileName()});
}

// Copies the library's rows and replaces the printer and the file printer of each row below
// kMaxRows; the conditional skips indices past the real row count.
template <size_t... I> ReportDispatch recordingDispatch(std::index_sequence<I...>) {
    const std::vector<ReportRow>& rows = reportDispatch().rows();
    std::vector<ReportRow> recorded(rows);
    ((I < recorded.size() ? void(recorded[I].printer = &recordingPrinter<I>) : void()), ...);
    ((I < recorded.size() ? void(recorded[I].filePrinter = &recordingFilePrinter<I>) : void()), ...);
    // A new dispatch built from the copies, so the library's own registry keeps its printers.
    ReportDispatch d;
    d.add(recorded);
    return d;
}
ReportDispatch recordingDispatch() {
    return recordingDispatch(std::make_index_sequence<kMaxRows>());
}

// The count a recording printer answers for the type's row of the class.
int countOf(const std::string& type, const std::string& cls) {
    // Finds the first row with this type and class and returns the answer its recording printer
    // gives; -1 if there is none.
    const std::vector<ReportRow>& rows = reportDispatch().rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (type == rows[i].type && cls == rows[i].className) return 100 + static_cast<int>(i);
    return -1;
}

int throwingPrinter(RepRequest*, int, char*) {
    throw std::runtime_error("boom");
}

// Wraps a classification map in a boarding data sheet text that also carries a bank name.
std::string boarding(const std::string& classification) {
    return "<>BoardingDataSheet<>" + mapText({{"bankName", "B"}, {"classificationData", classification}});
}

// One report type and data text, the class expected to print them (none when no report is made)
// and the mode that class must receive.
struct DispatchCase {
    std::string type, data;
    std::optional<std::string> cls; // nothing: no report is made
    int mode;
};

const std::string kScoreTag = "<>AppStatusDataWithScore<>";
const std::string kNewLarTag = "<>NewLoanApplicationRegister<>";

// Worked choices: a score tag sends a status list to PrintASwS, but a cut-off tag falls back to
// PrintAppStatus; empty data for those types makes no report; PrintBDS goes to PrintBSV for
// version 3 and to PrintBSK for version 5, and to PrintBDS for no data or any other version,
// including non-numbers and the overflowing 99999999999; a lower-case "boardingDataSheet" tag also
// falls back to PrintBDS; type names must match exactly.
const DispatchCase kCases[] = {
    {"PrintUnderwritersWorksheet", "", "PrintUWR", 0},
    {"PrintNewApps", "<>AppStatusData<>{}", "PrintAppStatus", 0},
    {"PrintNewApps", "null", "PrintAppStatus", 0},
    {"PrintNewApps", "", std::nullopt, 0},
    {"PrintLoansInProcess", "x", "PrintAppStatus", 1},
    {"PrintLoansApproved", kScoreTag + "{}", "PrintASwS", 2},
    {"PrintLoansBooked", "<>AppStatusDataWithScor", "PrintAppStatus", 3},
    {"PrintLoansDenied", kScoreTag, "PrintASwS", 4},
    {"PrintLoansDenied", "", std::nullopt, 0},
    {"PrintOverride", "", "PrintOverride", 0},
    {"PrintBDS", "", "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", "1"}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", "6"}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", "abc"}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", ""}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"other", "5"}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", "99999999999"}})), "PrintBDS", 0},
    {"PrintBDS", boarding(mapText({{"version", "3"}})), "PrintBSV", 0},
    {"PrintBDS", boarding(mapText({{"version", "5"}})), "PrintBSK", 0},
    {"PrintBDS", "<>boardingDataSheet<>" + mapText({{"classificationData", mapText({{"version", "5"}})}}),
     "PrintBDS", 0},
    {"PrintLAR", kNewLarTag + "{}", "PrintLAR2", 0},
    {"PrintLAR", "<>LoanApplicationRegister<>{}", "PrintLAR", 0},
    {"PrintLAR", "", std::nullopt, 0},
    {"PrintValuePoint", "", "PrintVPR", 0},
    {"PrintILS", "", "PrintILS", 0},
    {"PrintCNS", "", "PrintCNS", 0},
    {"PrintAppStatusSummary", "", "PrintASR", 0},
    {"PrintOverrideTracking", "", "PrintOTR", 0},
    {"PrintCharacteristicAnalysis", "", "PrintCAR", 0},
    {"PrintSourcePerformance", "", "PrintSPR", 0},
    {"PrintPopulationStability", "", "PrintPSR", 0},
    {"PrintMRS", "", "PrintMRS", 0},
    {"PrintLoanMinutesApproved", "", "PrintLoanMin", 1},
    {"PrintLoanMinutesDenied", "", "PrintLoanMin", 2},
    {"PrintLoanMinutesInProcessCondApproved", "", "PrintLoanMin", 3},
    {"PrintLoanMinutesInProcessWithdrawn", "", "PrintLoanMin", 4},
    {"printNewApps", "x", std::nullopt, 0},
    {" PrintNewApps", "x", std::nullopt, 0},
    {"PrintNewApps ", "x", std::nullopt, 0},
    {"PrintTest", "x", std::nullopt, 0},
    {"", "x", std::nullopt, 0},
};

// The class a case's type and data choose, as the file road sees it.
void expectChosen(const DispatchCase& c, bool printed) {
    // Without a class, nothing may be printed and no printer may be called.
    if (!c.cls) {
        EXPECT_FALSE(printed);
        EXPECT_TRUE(calls.empty());
        return;
    }
    EXPECT_TRUE(printed);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].cls, *c.cls);
    EXPECT_EQ(calls[0].mode, c.mode);
    // Only the version-5 customer sheet switches to TIFF; its name keeps ".PDF".
    EXPECT_EQ(calls[0].tif, c.cls == "PrintBSK");
    EXPECT_EQ(calls[0].pdf, c.cls != "PrintBSK");
    // Every class gets "name.pdf" back as "name.PDF".
    EXPECT_EQ(calls[0].fileName, "name.PDF");
}

} // namespace

TEST(ReportDispatch, ChoosesTheClassByTypeAndData) {
    // Rows past kMaxRows would keep their real printers, so the test stops if there are any.
    ASSERT_LE(reportDispatch().rows().size(), kMaxRows);
    WorkFolder work;
    const ReportDispatch d = recordingDispatch();
    // The file road (the service operations) chooses as the buffer roads do.
    for (const DispatchCase& c : kCases) {
        SCOPED_TRACE("file road: type '" + c.type + "' data '" + c.data + "'");
        calls.clear();
        RepRequest request;
        request.fillFromDLLStrs(c.type, "T", "name.pdf", c.data, true, false);
        // The file road reports whether it printed and which class it chose.
        const ReportDispatch::FileOutcome outcome = d.printFile(request, c.type, {});
        expectChosen(c, outcome.result == ReportDispatch::FileResult::Printed);
        if (c.cls) {
            EXPECT_EQ(outcome.className, *c.cls);
        }
    }
    for (auto road : {ReportDispatch::Road::Jni, ReportDispatch::Road::C}) {
        for (const DispatchCase& c : kCases) {
            SCOPED_TRACE("type '" + c.type + "' data '" + c.data + "'");
            calls.clear();
            RepRequest request;
            request.fillFromDLLStrs(c.type, "T", "name.pdf", c.data, true, false);
            testing::internal::CaptureStdout();
            // The recording printers ignore the buffer, so null is enough; the count is the
            // printer's answer, or 0 when no report is made.
            int count = d.dispatch(request, nullptr, road, false);
            testing::internal::GetCapturedStdout();
            expectChosen(c, count != 0);
            EXPECT_EQ(count, c.cls ? countOf(c.type, *c.cls) : 0);
        }
    }
    // Nothing above was worth a log line: known types, empty data and C-road unknowns
    // are silent; the JNI road's unknown types are the only lines.
    for (const std::string& line : miniLogLines())
        EXPECT_TRUE(line.starts_with("QVR: * dllPrintReports: Unknown reportType:") ||
                    line.starts_with("Exc: "))
            << line;
}

TEST(ReportDispatch, UnknownTypeIsLoggedOnTheJniRoadOnly) {
    WorkFolder work;
    const ReportDispatch d = recordingDispatch();
    RepRequest request;
    request.fillFromDLLStrs("PrintTest", "T", "a.pdf", "x", true, false);
    testing::internal::CaptureStdout();
    // On the C road an unknown type is silent on standard output and in the log.
    d.dispatch(request, nullptr, ReportDispatch::Road::C, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(miniLogLines().empty());

    testing::internal::CaptureStdout();
    // On the JNI road it is reported on standard output and logged as two lines, with the type in
    // the Exc line.
    d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "* QVReports.DLL: dllPrintReports: Unknown reportType: PrintTest\n");
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{"QVR: * dllPrintReports: Unknown reportType:", "Exc: PrintTest"}));
}

TEST(ReportDispatch, FailingReportOnTheJniRoadLogsItsContext) {
    struct FailCase {
        std::string type, data;
        std::string cls;
        std::string context;
    };
    // Each context names the check that chose the class: PrintBDS with no data reports
    // bdsVersion=1, version 7 reports bdsVersion=7, and versions 3 and 5 name VRD and KORV.
    const FailCase cases[] = {
        {"PrintOverride", "", "PrintOverride", "* dllPrintReport:report call"},
        {"PrintNewApps", "null", "PrintAppStatus", "* dllPrintReport:checkASStr=null"},
        {"PrintLoansBooked", kScoreTag + "{}", "PrintASwS", "* dllPrintReport:checkASStr=" + kScoreTag},
        {"PrintLAR", "<>LoanApplicationRegister<>{}", "PrintLAR",
         "* dllPrintReport:report checkLARStr=<>LoanApplicationRegister<>{}"},
        {"PrintBDS", "", "PrintBDS", "* dllPrintReport:report call bdsVersion=1"},
        {"PrintBDS", boarding(mapText({{"version", "7"}})), "PrintBDS",
         "* dllPrintReport:report call bdsVersion=7"},
        {"PrintBDS", boarding(mapText({{"version", "3"}})), "PrintBSV", "* dllPrintReport:report call VRD"},
        {"PrintBDS", boarding(mapText({{"version", "5"}})), "PrintBSK", "* dllPrintReport:report call KORV"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.context);
        WorkFolder work;
        ReportDispatch d = recordingDispatch();
        // Only this copy's row for the class now throws.
        d.plug(c.cls, &throwingPrinter);
        RepRequest request;
        request.fillFromDLLStrs(c.type, "T", "a.pdf", c.data, true, false);
        // The JNI road catches the failure, answers 0 and logs context, exception and type.
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false), 0);
        EXPECT_EQ(miniLogLines(),
                  (std::vector<std::string>{"QVR: " + c.context, "Exc: boom", "Mth: " + c.type}));
        // On the C road the failure ends the dispatch and goes to the entry.
        EXPECT_THROW(d.dispatch(request, nullptr, ReportDispatch::Road::C, false), std::runtime_error);
    }
}

TEST(ReportDispatch, ClassNotBuiltAnswersLikeAFailingReport) {
    WorkFolder work;
    // The library's registry with the score list not built: the type is still known.
    ReportDispatch empty = recordingDispatch();
    // A null printer stands for a class not built; its row and type stay registered.
    empty.plug("PrintASwS", nullptr);
    for (auto road : {ReportDispatch::Road::Jni, ReportDispatch::Road::C}) {
        RepRequest request;
        request.fillFromDLLStrs("PrintLoansApproved", "T", "a.pdf", kScoreTag, true, false);
        // Both roads answer 0, and unlike a failing report the C road throws nothing.
        EXPECT_EQ(empty.dispatch(request, nullptr, road, false), 0);
    }
    // One entry per road: the context and the type, with no Exc line.
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{
                  "QVR: * dllPrintReport: report class not built: PrintASwS", "Mth: PrintLoansApproved",
                  "QVR: * dllPrintReport: report class not built: PrintASwS", "Mth: PrintLoansApproved"}));
}

TEST(ReportDispatch, OutputNamesThatLeaveTheFolderAreRefused) {
    const ReportDispatch d = recordingDispatch();
    // Parent steps, slashes, backslashes, any "..", and absolute paths.
    for (std::string name : {"../x.pdf", "a/b.pdf", "a\\b.pdf", "..", "x..y.pdf", "/abs.pdf"}) {
        SCOPED_TRACE(name);
        WorkFolder work;
        calls.clear();
        RepRequest request;
        request.fillFromDLLStrs("PrintOverride", "T", name, "", true, false);
        // A refused name stops the dispatch before any printer runs, and the refusal is logged
        // first.
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false), 0);
        EXPECT_TRUE(calls.empty());
        ASSERT_FALSE(miniLogLines().empty());
        EXPECT_EQ(miniLogLines()[0], "QVR: * dllPrintReport: output file name refused");
    }
}

namespace {

// A two-pass report class as the version-5 customer sheet is: records the passes.
struct TwoPass {
    // Static, so the test can set the failures and read the passes without holding the object the
    // dispatch works with.
    static inline std::vector<std::string> passes;
    static inline bool failFirst = false, failSecond = false;
    int dllPrintBSKReportCBReps(RepRequest*) {
        passes.push_back("cb");
        if (failFirst) throw std::runtime_error("cb");
        return 0;
    }
    int dllPrintBSKReport(RepRequest*, char*) {
        passes.push_back("sheet");
        if (failSecond) throw std::runtime_error("sheet");
        return 42;
    }
};

} // namespace

TEST(ReportDispatch, VersionFiveSheetRunsBothPassesEachGuarded) {
    struct Case {
        bool failFirst, failSecond;
        int count;
        std::string out;
    };
    // A failing first pass is caught and the sheet still prints, so the count stays 42; a failing
    // sheet pass is caught and the count is 0.
    const Case cases[] = {
        {false, false, 42, "BSK for KORV:\nBSK done, dllBufSize: 42\n"},
        {true, false, 42, "BSK for KORV:\n*** dllPrintBSKReportCBReps exception\nBSK done, dllBufSize: 42\n"},
        {false, true, 0, "BSK for KORV:\n*** dllPrintBSKReport exception\nBSK done, dllBufSize: 0\n"},
    };
    ReportDispatch d = recordingDispatch();
    d.plug("PrintBSK", &ReportDispatch::printBoardingV5<TwoPass>);
    for (const Case& c : cases) {
        WorkFolder work;
        TwoPass::passes.clear();
        TwoPass::failFirst = c.failFirst;
        TwoPass::failSecond = c.failSecond;
        RepRequest request;
        request.fillFromDLLStrs("PrintBDS", "T", "a.pdf", boarding(mapText({{"version", "5"}})), true, false);
        testing::internal::CaptureStdout();
        // Even on the C road, which lets a plain failure escape, each pass's failure is caught
        // here.
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::C, true), c.count);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        // Both passes run every time, the credit-bureau pass first.
        EXPECT_EQ(TwoPass::passes, (std::vector<std::string>{"cb", "sheet"}));
    }
}
