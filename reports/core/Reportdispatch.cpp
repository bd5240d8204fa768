#include "reports/core/Reportdispatch.h"

#include <charconv>
#include <exception>
#include <functional>
#include <string_view>

#include "platform/vcl/LogSink.h"
#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportlog.h"
#include "xlib/Xmap.h"

namespace {

enum class DataTest { None, StatusPrefix, RegisterPrefix, BoardingVersion };

struct TypeEntry {
    const char* type;
    DataTest test;
    ReportClass cls; // for DataTest::None
    int mode;
};

// Compared whole and exactly, in this order; the first equal text decides.
constexpr TypeEntry kTypes[] = {
    {"PrintUnderwritersWorksheet", DataTest::None, ReportClass::PrintUWR, 0},
    {"PrintNewApps", DataTest::StatusPrefix, ReportClass::PrintAppStatus, 0},
    {"PrintLoansInProcess", DataTest::StatusPrefix, ReportClass::PrintAppStatus, 1},
    {"PrintLoansApproved", DataTest::StatusPrefix, ReportClass::PrintAppStatus, 2},
    {"PrintLoansBooked", DataTest::StatusPrefix, ReportClass::PrintAppStatus, 3},
    {"PrintLoansDenied", DataTest::StatusPrefix, ReportClass::PrintAppStatus, 4},
    {"PrintOverride", DataTest::None, ReportClass::PrintOverride, 0},
    {"PrintBDS", DataTest::BoardingVersion, ReportClass::PrintBDS, 0},
    {"PrintLAR", DataTest::RegisterPrefix, ReportClass::PrintLAR, 0},
    {"PrintValuePoint", DataTest::None, ReportClass::PrintVPR, 0},
    {"PrintILS", DataTest::None, ReportClass::PrintILS, 0},
    {"PrintCNS", DataTest::None, ReportClass::PrintCNS, 0},
    {"PrintAppStatusSummary", DataTest::None, ReportClass::PrintASR, 0},
    {"PrintOverrideTracking", DataTest::None, ReportClass::PrintOTR, 0},
    {"PrintCharacteristicAnalysis", DataTest::None, ReportClass::PrintCAR, 0},
    {"PrintSourcePerformance", DataTest::None, ReportClass::PrintSPR, 0},
    {"PrintPopulationStability", DataTest::None, ReportClass::PrintPSR, 0},
    {"PrintMRS", DataTest::None, ReportClass::PrintMRS, 0},
    {"PrintLoanMinutesApproved", DataTest::None, ReportClass::PrintLoanMin, 1},
    {"PrintLoanMinutesDenied", DataTest::None, ReportClass::PrintLoanMin, 2},
    {"PrintLoanMinutesInProcessCondApproved", DataTest::None, ReportClass::PrintLoanMin, 3},
    {"PrintLoanMinutesInProcessWithdrawn", DataTest::None, ReportClass::PrintLoanMin, 4},
};

const char* const kClassNames[] = {"PrintUWR", "PrintAppStatus", "PrintASwS", "PrintOverride", "PrintBDS",
                                   "PrintBSV", "PrintBSK",       "PrintLAR",  "PrintLAR2",     "PrintVPR",
                                   "PrintILS", "PrintCNS",       "PrintASR",  "PrintOTR",      "PrintCAR",
                                   "PrintSPR", "PrintPSR",       "PrintMRS",  "PrintLoanMin"};
static_assert(std::size(kClassNames) == static_cast<size_t>(ReportClass::Count));

const std::string kReportCall = "* dllPrintReport:report call";

// On the JNI road a failure of `step` is logged under `context` with the report type
// and the dispatch goes on; on the C road it passes to the entry.
void guarded(ReportDispatch::Road road, const std::string& context, const std::string& reportType,
             const std::function<void()>& step) {
    if (road == ReportDispatch::Road::C) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        logException(context, currentFailureText(), reportType);
    }
}

// The first `n` bytes of item 0 (the whole item when shorter; empty without items).
std::string dataPrefix(const RepRequest& request, size_t n) {
    return request.firstDataItem().substr(0, n);
}

bool unsafeFileName(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos;
}

} // namespace

const char* ReportDispatch::className(ReportClass cls) {
    auto index = static_cast<size_t>(cls);
    return index < std::size(kClassNames) ? kClassNames[index] : "?";
}

int ReportDispatch::boardingVersion(const std::string& reportData) {
    if (!ObjectString::hasTag(reportData, kTagBoardingDataSheet)) return 1;
    XMap classification(ObjectString::body(reportData, kTagBoardingDataSheet).get("classificationData"));
    std::string text = classification.get("version");
    if (text.empty()) return 1;
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    int version = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    if (err != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 1;
    return version;
}

int ReportDispatch::printClass(ReportClass cls, RepRequest& request, int mode, char* buffer) const {
    Printer printer = printerOf(cls);
    if (printer == nullptr) {
        logException(std::string("* dllPrintReport: report class not built: ") + className(cls), "",
                     request.getReportType());
        return 0;
    }
    return printer(&request, mode, buffer);
}

int ReportDispatch::dispatch(RepRequest& request, char* buffer, Road road, bool testing) const {
    const std::string reportType = request.getReportType();
    const TypeEntry* entry = nullptr;
    for (const TypeEntry& candidate : kTypes)
        if (reportType == candidate.type) {
            entry = &candidate;
            break;
        }
    if (entry == nullptr) {
        if (road == Road::Jni) {
            logException("* dllPrintReports: Unknown reportType:", reportType, "");
            std::cout << "* QVReports.DLL: dllPrintReports: Unknown reportType: " << reportType << std::endl;
        }
        return 0;
    }
    if (unsafeFileName(request.getFileName())) {
        // The name comes from the caller and must stay a plain name in the work folder.
        logException("* dllPrintReport: output file name refused",
                     platform::dataExcerpt(request.getFileName()), reportType);
        return 0;
    }

    int count = 0;
    switch (entry->test) {
    case DataTest::None:
        guarded(road, kReportCall, reportType,
                [&] { count = printClass(entry->cls, request, entry->mode, buffer); });
        break;
    case DataTest::StatusPrefix:
    case DataTest::RegisterPrefix: {
        const bool status = entry->test == DataTest::StatusPrefix;
        const std::string& tag = status ? kTagAppStatusDataWithScore : kTagNewLoanApplicationRegister;
        guarded(road, kReportCall, reportType, [&] {
            std::string prefix = dataPrefix(request, tag.size());
            if (prefix.empty()) return; // no report data: nothing to print
            ReportClass cls = status ? (prefix == tag ? ReportClass::PrintASwS : ReportClass::PrintAppStatus)
                                     : (prefix == tag ? ReportClass::PrintLAR2 : ReportClass::PrintLAR);
            std::string context =
                (status ? "* dllPrintReport:checkASStr=" : "* dllPrintReport:report checkLARStr=") + prefix;
            guarded(road, context, reportType,
                    [&] { count = printClass(cls, request, entry->mode, buffer); });
        });
        break;
    }
    case DataTest::BoardingVersion:
        guarded(road, kReportCall, reportType, [&] {
            const int version = boardingVersion(request.firstDataItem());
            if (version == 3) {
                guarded(road, kReportCall + " VRD", reportType,
                        [&] { count = printClass(ReportClass::PrintBSV, request, 0, buffer); });
            } else if (version == 5) {
                if (testing) std::cout << "BSK for KORV:" << std::endl;
                // The customer sheet is always a TIFF; the file name keeps the extension it got.
                request.setOutputPDF(false);
                request.setOutputTIF(true);
                guarded(road, kReportCall + " KORV", reportType,
                        [&] { count = printClass(ReportClass::PrintBSK, request, 0, buffer); });
                if (testing) std::cout << "BSK done, dllBufSize: " << count << std::endl;
            } else {
                guarded(road, kReportCall + " bdsVersion=" + std::to_string(version), reportType,
                        [&] { count = printClass(ReportClass::PrintBDS, request, 0, buffer); });
            }
        });
        break;
    }
    return count;
}
