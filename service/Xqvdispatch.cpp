/*
 * Runs one request for a service host. xqvProcessRequest logs the start, sets the host's current
 * request through a guard, and writes optional request and detail lines. It then looks the
 * operation code up in the service's table and, failing that, in the common table below. After the
 * operation fills the response, it logs the result and the elapsed time. The common operations
 * pass their work to the host's application object or to XAppSvc. The exported helpers, for saving
 * the store, answering result 13, checking document names and reading parameters, serve the
 * services' own operations.
 */
#include "service/Xqvdispatch.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "service/ServiceHost.h"
#include "service/Xappsvc.h"
#include "service/Xqvwire.h"

namespace {

// One-character log prefixes, taken from XAppObj's marker characters.
const std::string kMarkValue(1, XAppObj::kMarkValue);
const std::string kMarkOpCode(1, XAppObj::kMarkOpCode);
const std::string kMarkError(1, XAppObj::kMarkError);

// Bytes of the request data a detail line shows.
constexpr size_t kDataExcerpt = 40;

// A parameter's detail line: at most its first bytes, readable, and the length of a
// longer one.
std::string paramLine(const XAppObj& app, size_t index, const std::string& text) {
    // The length is that of the raw text, before control characters are made visible. A parameter
    // of 100 bytes shows its first 40 and then "... (100 bytes)".
    std::string line =
        " param[" + std::to_string(index) + "]='" + app.showControlChars(text.substr(0, kDataExcerpt)) + "'";
    if (text.size() > kDataExcerpt) line += "... (" + std::to_string(text.size()) + " bytes)";
    return line;
}

// History lines numbered first..tag-1 by their running count; lines the list no longer
// holds are skipped.
void addHistoryLines(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    // Parameter 0 is how many lines the client wants, and parameter 1 is the tag it last saw.
    const long long wanted = xqvNumber(xqvParam(request, 0));
    const long long seen = xqvNumber(xqvParam(request, 1));
    const HistoryModel::Snapshot history = host.history().snapshot();
    const long long tag = history.tag;
    if (seen >= tag || wanted <= 0) return;
    const long long k = std::min(tag - seen, wanted);
    const long long firstKept = tag - static_cast<long long>(history.lines.size());
    for (long long n = tag - k; n < tag; ++n)
        if (n >= firstKept)
            response.resultLines.push_back(
                host.app().stripControlChars(history.lines[static_cast<size_t>(n - firstKept)]));
}

void getAppInfo(ServiceHost& host, const XQVRequest& request, XQVResponse& response) {
    // The history lines follow the information lines in the answer.
    XAppSvc().getAppInfo(&response, &host.app());
    addHistoryLines(host, request, response);
}

void getSystemSetupInfo(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    response.resultLines.push_back(XAppSvc().getSystemSetupInfo(&host.app()));
}

void setSystemSetupInfo(ServiceHost& host, const XQVRequest& request, XQVResponse&) {
    XAppSvc().setSystemSetupInfo(xqvParam(request, 0), &host.app());
    host.app().saveSettings();
    xqvSaveStore(host);
}

void registerNow(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().logMsg(kMarkValue + "RegisterNow opCode received");
    host.app().registerWithServer();
}

void shutdown(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().logMsg(kMarkValue + "Shutdown opCode received");
    // Only sets the marker, and the response keeps result code 0, so the client still gets an
    // answer.
    host.setShutdownMarker(ServiceHost::kShutdownRequested);
    host.app().logMsg(kMarkValue + "Shutdown initiated");
}

void getAppVersion(ServiceHost& host, const XQVRequest&, XQVResponse& response) {
    response.resultLines.push_back(host.app().getAppVersion());
}

void monPing(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().pingServer();
}

void monRegister(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().registerWithServer();
}

void monAlive(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().sendAlive(true);
}

void monUnregister(ServiceHost& host, const XQVRequest&, XQVResponse&) {
    host.app().unregisterFromServer();
}

// Searched after the service's own table, so a service entry with the same code overrides one of
// these.
constexpr XQVOperation kCommon[] = {
    {"GetAppInfo", getAppInfo},
    {"GetSystemSetupInfo", getSystemSetupInfo},
    {"SetSystemSetupInfo", setSystemSetupInfo},
    {"RegisterNow", registerNow},
    {"Shutdown", shutdown},
    {"GetAppVersion", getAppVersion},
    {"MonPing", monPing},
    {"MonRegister", monRegister},
    {"MonAlive", monAlive},
    {"MonUnregister", monUnregister},
};

// Returns the first entry whose code equals opCode exactly, or null.
const XQVOperation* findOperation(std::span<const XQVOperation> table, const std::string& opCode) {
    for (const XQVOperation& op : table)
        if (opCode == op.opCode) return &op;
    return nullptr;
}

// Counts the call and clears the current request however the call ends.
struct CallGuard {
    ServiceHost& host;
    explicit CallGuard(ServiceHost& h, XQVRequest& request) : host(h) { host.setCurrentRequest(&request); }
    // Runs on every exit from xqvProcessRequest, including an unknown code or a thrown exception.
    // It bumps the total, shows it on the host's label, and clears the current request.
    ~CallGuard() {
        XAppObj& app = host.app();
        app.setTotalReqs(app.getTotalReqs() + 1);
        host.labels().setText(HostLabel::TotalRequests, std::to_string(app.getTotalReqs()));
        host.setCurrentRequest(nullptr);
    }
};

} // namespace

std::span<const XQVOperation> xqvCommonOperations() {
    return kCommon;
}

void xqvSaveStore(ServiceHost& host) {
    XECUtil& store = host.store();
    // Writes to the store's own file, quietly. A refused save keeps the old file and leaves only
    // an error line.
    if (!store.save(store.getFileName(), true))
        host.app().logError("Settings not saved: " + store.getLastError());
}

void xqvAnswerNotWritten(XQVResponse& response, const std::string& reason) {
    response.resultCode = kXqvNotWritten;
    response.resultLines.push_back("Output file not written");
    // With an empty reason the answer has one line only.
    if (!reason.empty()) response.resultLines.push_back(reason);
}

bool xqvDocumentNameUsable(ServiceHost& host, const XQVRequest& request, const std::string& name,
                           XQVResponse& response) {
    // A control byte would make a file that no listing or log line shows by its name.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return platform::isControlByte(static_cast<unsigned char>(c));
    });
    if (platform::isSafeDataName(name) && !control) return true;
    const std::string reason = "Output file name refused: a file name alone is needed, not empty, without a "
                               "folder, \"..\" or control characters";
    // Only an excerpt of the refused name goes into the log.
    host.app().logError(request.opCode + " failed: " + reason + ": " + platform::dataExcerpt(name));
    xqvAnswerNotWritten(response, reason);
    return false;
}

const std::string& xqvParam(const XQVRequest& request, size_t index) {
    // Static, so the returned reference outlives the call even when the parameter is missing.
    static const std::string kEmpty;
    return index < request.params.items.size() ? request.params.items[index] : kEmpty;
}

std::unique_ptr<XQVResponse> xqvProcessRequest(ServiceHost& host, XQVRequest& request,
                                               std::span<const XQVOperation> serviceOperations) {
    XAppObj& app = host.app();
    app.logMsg(kMarkValue + "Processing Request: " + kMarkOpCode + request.opCode);
    const auto start = std::chrono::steady_clock::now();
    // Created after start is taken, so the counted time includes the logging below. The guard is
    // destroyed after the response is returned, so the count grows last.
    CallGuard guard(host, request);
    if (app.getLogEnabled() && app.getLogLastReqs() > 0) app.logRequest(&request);
    auto response = std::make_unique<XQVResponse>(0);
    if (app.getLogDetail()) {
        app.logDetail("Request opCode=" + request.opCode);
        // The letters service shows its parameters too: letter data, so an excerpt each.
        if (host.service().parameterDetailLines)
            for (size_t i = 0; i < request.params.items.size(); ++i)
                app.logDetail(paramLine(app, i, request.params.items[i]));
        if (request.dataLength > 0) {
            app.logDetail(" Buffer size: " + std::to_string(request.dataLength));
            // Shows at most 40 bytes, and never more than the data held. With dataLength 1000 and
            // 12 bytes present, 12 are shown.
            const size_t n =
                std::min({static_cast<size_t>(request.dataLength), kDataExcerpt, request.data.size()});
            app.logDetail(" Buffer: " + app.showControlChars(request.data.substr(0, n)));
        }
    }

    const XQVOperation* op = findOperation(serviceOperations, request.opCode);
    if (op == nullptr) op = findOperation(xqvCommonOperations(), request.opCode);
    if (op != nullptr) {
        op->run(host, request, *response);
    } else {
        response->resultCode = 1;
        response->resultLines.push_back("Invalid " + host.appName() + " listener opCode: '" + request.opCode +
                                        "'");
    }

    if (app.getLogEnabled() && app.getLogLastRsps() > 0) app.logResponse(response.get());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Clamped so that the millisecond count fits an int.
    const int ms = static_cast<int>(std::clamp<long long>(elapsed, 0, INT32_MAX));
    app.addTotalReqMSecs(ms);
    // Timing text appears only with the debug flag set, in milliseconds or in the elapsedText form
    // as the service chooses.
    const std::string timing = !app.getDebugFlag() ? std::string()
                               : host.service().timingInMsec
                                   ? " (" + std::to_string(ms) + " msec)"
                                   : " (" + XAppObj::elapsedText(static_cast<unsigned>(ms)) + ")";
    if (response->resultCode != 0) {
        app.logMsg(kMarkValue + "Request Complete: " + kMarkError + "Error code " +
                   std::to_string(response->resultCode) + timing);
        // On failure each answer line also goes to the log as an error line.
        for (const std::string& line : response->resultLines)
            app.logError("Error Desc: " + line);
    } else {
        if (app.getLogDetail() && !response->resultLines.empty()) {
            app.logDetail("Result:");
            for (size_t i = 0; i < response->resultLines.size(); ++i)
                app.logDetail(" Res[" + std::to_string(i) +
                              "]=" + app.showControlChars(response->resultLines[i]));
        }
        app.logMsg(kMarkValue + "Request Complete: Success" + timing);
    }
    return response;
}
