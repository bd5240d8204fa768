#include "service/reports/Qvreports1.h"

#include <string>

#include "reports/core/Printtest.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"
#include "service/ServiceHost.h"
#include "service/Xqvrsvc.h"

using namespace qv::reports;

namespace {

const std::string kInvalidParams = "Invalid parameter(s)";
const std::string kNoOutputFolder = "Output folder not found";

void listPrinters(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    for (const std::string& name : host.reports().getPrinters().items)
        response.resultLines.push_back(name);
}

// The report sequence: fill the report request from the parameters, check the output
// folder and hand it to the request, print with the class the operation (and the data)
// choose. A failure inside the report class is an error line; the response keeps result
// code 0.
void printReport(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    XAppObj& app = host.app();
    QVReportsObj& reports = host.reports();
    RepRequest report;
    if (!report.initFromRequest(request.params.items, reports.getOutputPDFs(), reports.getOutputTIFs())) {
        app.logError(kInvalidParams);
        response.resultCode = 10;
        response.resultLines.push_back(kInvalidParams);
        return;
    }
    reports.logReportRequest(report);
    if (!reports.checkOutputDir()) {
        response.resultCode = 12;
        response.resultLines.push_back(kNoOutputFolder);
        return;
    }
    report.setOutputFolder(reports.getOutputDir());
    bool printed = true;
    try {
        if (request.opCode == "PrintTest") {
            PrintTest().printTestReport(&report);
        } else {
            ReportDispatch::FileRoad road;
            road.deleteWorkFiles = !app.getReportOptionFlag();
            const ReportDispatch::FileOutcome out = reportDispatch().printFile(report, request.opCode, road);
            switch (out.result) {
            case ReportDispatch::FileResult::Printed:
                break;
            case ReportDispatch::FileResult::NoData:
                printed = false;
                break;
            case ReportDispatch::FileResult::NotBuilt:
            case ReportDispatch::FileResult::Unknown:
                app.logError(request.opCode + ": report class not built: " + out.className);
                printed = false;
                break;
            }
        }
    } catch (...) {
        app.logError(request.opCode + " failed: " + currentFailureText());
    }
    if (!printed) return;
    reports.printReportFile(request, report.getFileName());
    reports.showReportFile(request, report.getFileName());
}

void getGeneralSetupInfo(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    response.resultLines.push_back(XQVRSvc().getGeneralSetupInfo(&host.reports()));
}

void setGeneralSetupInfo(ServiceHost& host, const XQVRequest& request, XQVResponse&) {
    XQVRSvc().setGeneralSetupInfo(xqvParam(request, 0), &host.reports());
    host.reports().saveSettings();
    xqvSaveStore(host);
}

constexpr XQVOperation kOperations[] = {
    {"ListPrinters", listPrinters},
    {"PrintTest", printReport},
    {"PrintNewApps", printReport},
    {"PrintLoansInProcess", printReport},
    {"PrintLoansApproved", printReport},
    {"PrintLoansBooked", printReport},
    {"PrintLoansDenied", printReport},
    {"PrintLoanMinutesApproved", printReport},
    {"PrintLoanMinutesDenied", printReport},
    {"PrintLoanMinutesInProcessCondApproved", printReport},
    {"PrintLoanMinutesInProcessWithdrawn", printReport},
    {"PrintOverride", printReport},
    {"PrintBDS", printReport},
    {"PrintLAR", printReport},
    {"PrintValuePoint", printReport},
    {"PrintILS", printReport},
    {"PrintCNS", printReport},
    {"PrintAppStatusSummary", printReport},
    {"PrintOverrideTracking", printReport},
    {"PrintCharacteristicAnalysis", printReport},
    {"PrintSourcePerformance", printReport},
    {"PrintPopulationStability", printReport},
    {"PrintUnderwritersWorksheet", printReport},
    {"PrintMRS", printReport},
    {"GetGeneralSetupInfo", getGeneralSetupInfo},
    {"SetGeneralSetupInfo", setGeneralSetupInfo},
};

} // namespace

std::span<const XQVOperation> qvReportsOperations() {
    return kOperations;
}

std::unique_ptr<XQVResponse> qvReportsProcessRequest(ServiceHost& host, XQVRequest& request) {
    return xqvProcessRequest(host, request, qvReportsOperations());
}
