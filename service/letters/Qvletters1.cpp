#include "service/letters/Qvletters1.h"

#include <string>

#include "letters/engine/Printqvl.h"
#include "service/ServiceHost.h"
#include "service/Xqvlsvc.h"

namespace {

// Title, output file name, printer name and at least one letter.
constexpr int kLetterParams = 4;

void listPrinters(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    for (const std::string& name : host.letters().getPrinters().items)
        response.resultLines.push_back(name);
}

// The checks both letter operations make before they queue or print.
bool letterRequestUsable(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    if (request.params.count() < kLetterParams) {
        response.resultCode = 1;
        response.resultLines.push_back("Bad parameters (needs at least 4)");
        return false;
    }
    if (!host.letters().checkOutputDir()) {
        response.resultCode = 12;
        response.resultLines.push_back("Output folder not found");
        return false;
    }
    return true;
}

// A request that cannot be queued is logged; the answer stays a success.
void printLetters(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    if (letterRequestUsable(host, request, response)) host.letters().savePrintQRequest(request);
}

// The engine logs what goes wrong while printing. A request whose letter files it could
// not all make whole (a full disk, the service's size bound, the service stopping) keeps
// none of them, so the client hears of it: 13. A request without a name prints from a
// temporary file; a name with a folder is refused before anything is drawn.
void printLettersNow(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    if (!letterRequestUsable(host, request, response)) return;
    const std::string& name = xqvParam(request, 1);
    if (!name.empty() && !xqvDocumentNameUsable(host, request, name, response)) return;
    PrintQVL engine;
    engine.setOutputPDFs(host.letters().getOutputPDFs());
    engine.processPrintQVLRequest(request.params.items, host.letters().getOutputDir());
    if (!engine.getServiceFailure().empty()) xqvAnswerNotWritten(response);
}

void showMainForm(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.setMainFormVisible(true);
}

void hideMainForm(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.setMainFormVisible(false);
}

void getGeneralSetupInfo(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    response.resultLines.push_back(XQVLSvc().getGeneralSetupInfo(&host.letters()));
}

void setGeneralSetupInfo(ServiceHost& host, const XQVRequest& request, XQVResponse&) {
    XQVLSvc().setGeneralSetupInfo(xqvParam(request, 0), &host.letters());
    host.letters().saveSettings();
    xqvSaveStore(host);
    host.letters().applyFolders();
}

constexpr XQVOperation kOperations[] = {
    {"ListPrinters", listPrinters},
    {"PrintLetters", printLetters},
    {"PrintLettersNow", printLettersNow},
    {"ShowMainForm", showMainForm},
    {"HideMainForm", hideMainForm},
    {"GetGeneralSetupInfo", getGeneralSetupInfo},
    {"SetGeneralSetupInfo", setGeneralSetupInfo},
};

} // namespace

std::span<const XQVOperation> qvLettersOperations() {
    return kOperations;
}

std::unique_ptr<XQVResponse> qvLettersProcessRequest(ServiceHost& host, XQVRequest& request) {
    return xqvProcessRequest(host, request, qvLettersOperations());
}
