#include "service/reports/Qvreports1.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reports/core/Printtest.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportlog.h"
#include "reports/core/Reprequest.h"
#include "service/ServiceHost.h"
#include "service/Xqvrsvc.h"

using namespace qv::reports;

namespace {

void listPrinters(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    for (const std::string& name : host.reports().getPrinters().items)
        response.resultLines.push_back(name);
}

// The report sequence: fill the report request from the parameters, check the output
// folder and hand it to the request, print with the class the operation (and the data)
// choose. A failure inside the report class is an error line; the response keeps result
// code 0, except for a document that could not be written (a full disk, say): the client
// must not take that for a report, so it is answered 13.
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
    if (!xqvDocumentNameUsable(host, request, report.getFileName(), response)) return;
    if (!reports.checkOutputDir()) {
        response.resultCode = 12;
        response.resultLines.push_back(kOutputFolderNotFound);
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
    } catch (const DocumentNotWritten& e) {
        app.logError(request.opCode + " failed: Output file not written: " + e.what());
        xqvAnswerNotWritten(response);
        return;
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

// The report operations are the registry's report types (each once) and "PrintTest";
// a type added to its folder's table is an operation with no change here.
std::vector<XQVOperation> makeOperations() {
    std::vector<XQVOperation> ops = {{"ListPrinters", listPrinters}, {"PrintTest", printReport}};
    for (const ReportRow& row : reportDispatch().rows()) {
        const bool known = std::any_of(ops.begin(), ops.end(), [&](const XQVOperation& op) {
            return std::strcmp(op.opCode, row.type) == 0;
        });
        if (!known) ops.push_back({row.type, printReport});
    }
    ops.push_back({"GetGeneralSetupInfo", getGeneralSetupInfo});
    ops.push_back({"SetGeneralSetupInfo", setGeneralSetupInfo});
    return ops;
}

} // namespace

std::span<const XQVOperation> qvReportsOperations() {
    static const std::vector<XQVOperation> operations = makeOperations();
    return operations;
}

std::unique_ptr<XQVResponse> qvReportsProcessRequest(ServiceHost& host, XQVRequest& request) {
    return xqvProcessRequest(host, request, qvReportsOperations());
}
