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

using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

struct Call {
    ReportClass cls;
    int mode;
    bool pdf, tif;
    std::string fileName;
};
std::vector<Call> calls;

template <ReportClass C> int recordingPrinter(RepRequest* r, int mode, char*) {
    calls.push_back({C, mode, r->getOutputPDF(), r->getOutputTIF(), r->getFileName()});
    return 100 + static_cast<int>(C);
}

template <size_t... I> ReportDispatch recordingDispatch(std::index_sequence<I...>) {
    ReportDispatch d;
    (d.plug(static_cast<ReportClass>(I), &recordingPrinter<static_cast<ReportClass>(I)>), ...);
    return d;
}
ReportDispatch recordingDispatch() {
    return recordingDispatch(std::make_index_sequence<static_cast<size_t>(ReportClass::Count)>());
}

int throwingPrinter(RepRequest*, int, char*) {
    throw std::runtime_error("boom");
}

std::string boarding(const std::string& classification) {
    return "<>BoardingDataSheet<>" + mapText({{"bankName", "B"}, {"classificationData", classification}});
}

struct DispatchCase {
    std::string type, data;
    std::optional<ReportClass> cls; // nothing: no report is made
    int mode;
};

using RC = ReportClass;
const std::string kScoreTag = "<>AppStatusDataWithScore<>";
const std::string kNewLarTag = "<>NewLoanApplicationRegister<>";

const DispatchCase kCases[] = {
    {"PrintUnderwritersWorksheet", "", RC::PrintUWR, 0},
    {"PrintNewApps", "<>AppStatusData<>{}", RC::PrintAppStatus, 0},
    {"PrintNewApps", "null", RC::PrintAppStatus, 0},
    {"PrintNewApps", "", std::nullopt, 0},
    {"PrintLoansInProcess", "x", RC::PrintAppStatus, 1},
    {"PrintLoansApproved", kScoreTag + "{}", RC::PrintASwS, 2},
    {"PrintLoansBooked", "<>AppStatusDataWithScor", RC::PrintAppStatus, 3},
    {"PrintLoansDenied", kScoreTag, RC::PrintASwS, 4},
    {"PrintLoansDenied", "", std::nullopt, 0},
    {"PrintOverride", "", RC::PrintOverride, 0},
    {"PrintBDS", "", RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", "1"}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", "6"}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", "abc"}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", ""}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"other", "5"}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", "99999999999"}})), RC::PrintBDS, 0},
    {"PrintBDS", boarding(mapText({{"version", "3"}})), RC::PrintBSV, 0},
    {"PrintBDS", boarding(mapText({{"version", "5"}})), RC::PrintBSK, 0},
    {"PrintBDS", "<>boardingDataSheet<>" + mapText({{"classificationData", mapText({{"version", "5"}})}}),
     RC::PrintBDS, 0},
    {"PrintLAR", kNewLarTag + "{}", RC::PrintLAR2, 0},
    {"PrintLAR", "<>LoanApplicationRegister<>{}", RC::PrintLAR, 0},
    {"PrintLAR", "", std::nullopt, 0},
    {"PrintValuePoint", "", RC::PrintVPR, 0},
    {"PrintILS", "", RC::PrintILS, 0},
    {"PrintCNS", "", RC::PrintCNS, 0},
    {"PrintAppStatusSummary", "", RC::PrintASR, 0},
    {"PrintOverrideTracking", "", RC::PrintOTR, 0},
    {"PrintCharacteristicAnalysis", "", RC::PrintCAR, 0},
    {"PrintSourcePerformance", "", RC::PrintSPR, 0},
    {"PrintPopulationStability", "", RC::PrintPSR, 0},
    {"PrintMRS", "", RC::PrintMRS, 0},
    {"PrintLoanMinutesApproved", "", RC::PrintLoanMin, 1},
    {"PrintLoanMinutesDenied", "", RC::PrintLoanMin, 2},
    {"PrintLoanMinutesInProcessCondApproved", "", RC::PrintLoanMin, 3},
    {"PrintLoanMinutesInProcessWithdrawn", "", RC::PrintLoanMin, 4},
    {"printNewApps", "x", std::nullopt, 0},
    {" PrintNewApps", "x", std::nullopt, 0},
    {"PrintNewApps ", "x", std::nullopt, 0},
    {"PrintTest", "x", std::nullopt, 0},
    {"", "x", std::nullopt, 0},
};

} // namespace

TEST(ReportDispatch, ChoosesTheClassByTypeAndData) {
    WorkFolder work;
    const ReportDispatch d = recordingDispatch();
    for (auto road : {ReportDispatch::Road::Jni, ReportDispatch::Road::C}) {
        for (const DispatchCase& c : kCases) {
            SCOPED_TRACE("type '" + c.type + "' data '" + c.data + "'");
            calls.clear();
            RepRequest request;
            request.fillFromDLLStrs(c.type, "T", "name.pdf", c.data, true, false);
            testing::internal::CaptureStdout();
            int count = d.dispatch(request, nullptr, road, false);
            testing::internal::GetCapturedStdout();
            if (!c.cls) {
                EXPECT_EQ(count, 0);
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].cls, *c.cls);
            EXPECT_EQ(calls[0].mode, c.mode);
            EXPECT_EQ(count, 100 + static_cast<int>(*c.cls));
            // Only the version-5 customer sheet switches to TIFF; its name keeps ".PDF".
            EXPECT_EQ(calls[0].tif, c.cls == RC::PrintBSK);
            EXPECT_EQ(calls[0].pdf, c.cls != RC::PrintBSK);
            EXPECT_EQ(calls[0].fileName, "name.PDF");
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
    d.dispatch(request, nullptr, ReportDispatch::Road::C, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(miniLogLines().empty());

    testing::internal::CaptureStdout();
    d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "* QVReports.DLL: dllPrintReports: Unknown reportType: PrintTest\n");
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{"QVR: * dllPrintReports: Unknown reportType:", "Exc: PrintTest"}));
}

TEST(ReportDispatch, FailingReportOnTheJniRoadLogsItsContext) {
    struct FailCase {
        std::string type, data;
        ReportClass cls;
        std::string context;
    };
    const FailCase cases[] = {
        {"PrintOverride", "", RC::PrintOverride, "* dllPrintReport:report call"},
        {"PrintNewApps", "null", RC::PrintAppStatus, "* dllPrintReport:checkASStr=null"},
        {"PrintLoansBooked", kScoreTag + "{}", RC::PrintASwS, "* dllPrintReport:checkASStr=" + kScoreTag},
        {"PrintLAR", "<>LoanApplicationRegister<>{}", RC::PrintLAR,
         "* dllPrintReport:report checkLARStr=<>LoanApplicationRegister<>{}"},
        {"PrintBDS", "", RC::PrintBDS, "* dllPrintReport:report call bdsVersion=1"},
        {"PrintBDS", boarding(mapText({{"version", "7"}})), RC::PrintBDS,
         "* dllPrintReport:report call bdsVersion=7"},
        {"PrintBDS", boarding(mapText({{"version", "3"}})), RC::PrintBSV, "* dllPrintReport:report call VRD"},
        {"PrintBDS", boarding(mapText({{"version", "5"}})), RC::PrintBSK,
         "* dllPrintReport:report call KORV"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.context);
        WorkFolder work;
        ReportDispatch d = recordingDispatch();
        d.plug(c.cls, &throwingPrinter);
        RepRequest request;
        request.fillFromDLLStrs(c.type, "T", "a.pdf", c.data, true, false);
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false), 0);
        EXPECT_EQ(miniLogLines(),
                  (std::vector<std::string>{"QVR: " + c.context, "Exc: boom", "Mth: " + c.type}));
        // On the C road the failure ends the dispatch and goes to the entry.
        EXPECT_THROW(d.dispatch(request, nullptr, ReportDispatch::Road::C, false), std::runtime_error);
    }
}

TEST(ReportDispatch, ClassNotBuiltAnswersLikeAFailingReport) {
    WorkFolder work;
    const ReportDispatch empty;
    for (auto road : {ReportDispatch::Road::Jni, ReportDispatch::Road::C}) {
        RepRequest request;
        request.fillFromDLLStrs("PrintLoansApproved", "T", "a.pdf", kScoreTag, true, false);
        EXPECT_EQ(empty.dispatch(request, nullptr, road, false), 0);
    }
    EXPECT_EQ(miniLogLines(),
              (std::vector<std::string>{
                  "QVR: * dllPrintReport: report class not built: PrintASwS", "Mth: PrintLoansApproved",
                  "QVR: * dllPrintReport: report class not built: PrintASwS", "Mth: PrintLoansApproved"}));
}

TEST(ReportDispatch, OutputNamesThatLeaveTheFolderAreRefused) {
    const ReportDispatch d = recordingDispatch();
    for (std::string name : {"../x.pdf", "a/b.pdf", "a\\b.pdf", "..", "x..y.pdf", "/abs.pdf"}) {
        SCOPED_TRACE(name);
        WorkFolder work;
        calls.clear();
        RepRequest request;
        request.fillFromDLLStrs("PrintOverride", "T", name, "", true, false);
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::Jni, false), 0);
        EXPECT_TRUE(calls.empty());
        ASSERT_FALSE(miniLogLines().empty());
        EXPECT_EQ(miniLogLines()[0], "QVR: * dllPrintReport: output file name refused");
    }
}

namespace {

// A two-pass report class as the version-5 customer sheet is: records the passes.
struct TwoPass {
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
    const Case cases[] = {
        {false, false, 42, "BSK for KORV:\nBSK done, dllBufSize: 42\n"},
        {true, false, 42, "BSK for KORV:\n*** dllPrintBSKReportCBReps exception\nBSK done, dllBufSize: 42\n"},
        {false, true, 0, "BSK for KORV:\n*** dllPrintBSKReport exception\nBSK done, dllBufSize: 0\n"},
    };
    ReportDispatch d;
    d.plug(RC::PrintBSK, &ReportDispatch::printBoardingV5<TwoPass>);
    for (const Case& c : cases) {
        WorkFolder work;
        TwoPass::passes.clear();
        TwoPass::failFirst = c.failFirst;
        TwoPass::failSecond = c.failSecond;
        RepRequest request;
        request.fillFromDLLStrs("PrintBDS", "T", "a.pdf", boarding(mapText({{"version", "5"}})), true, false);
        testing::internal::CaptureStdout();
        EXPECT_EQ(d.dispatch(request, nullptr, ReportDispatch::Road::C, true), c.count);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(TwoPass::passes, (std::vector<std::string>{"cb", "sheet"}));
    }
}
