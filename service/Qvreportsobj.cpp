/*
 * Holds the reports service's output folder, output-format flags and printer names, and saves and
 * loads them through the settings store. It acts on finished report files. Every path built from a
 * name in a request goes through pathOf, which refuses the name when no output folder is set or
 * when isSafeDataName rejects it. printReportFile and showReportFile both build their paths this
 * way, then hand them to the PrintSink.
 */
#include "service/Qvreportsobj.h"

#include <exception>

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "service/PrintSink.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xqvrequest.h"

namespace {

// The name with its extension replaced by ".PDF" (added when it has none).
std::string pdfNameOf(const std::string& name) {
    // rfind finds the last dot: "R1.TXT" becomes "R1.PDF", "a.b.c" becomes "a.b.PDF", and "R1"
    // becomes "R1.PDF".
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".PDF";
}

} // namespace

bool QVReportsObj::setOutputDir(const std::string& folder) {
    return XAppObj::takeFolderSetting(app, outputDir, folder, "OutputDir");
}

void QVReportsObj::logError(const std::string& text) const {
    if (app != nullptr) app->logError(text);
}

void QVReportsObj::saveSettings() {
    XECUtil* store = app != nullptr ? app->getStore() : nullptr;
    if (store == nullptr) return;
    store->writeString("OutputDir", outputDir);
    store->writeBool("OutputPDFs", outputPDFs);
    store->writeBool("OutputTIFs", outputTIFs);
}

void QVReportsObj::loadSettings() {
    XECUtil* store = app != nullptr ? app->getStore() : nullptr;
    if (store == nullptr) return;
    if (store->hasEntry("OutputDir", 'S')) setOutputDir(store->readString("OutputDir", ""));
    // Both flags go through their setters, with the current values as defaults for missing keys.
    setOutputPDFs(store->readBool("OutputPDFs", outputPDFs));
    setOutputTIFs(store->readBool("OutputTIFs", outputTIFs));
}

bool QVReportsObj::checkOutputDir() {
    return app != nullptr ? app->checkOutputDir(outputDir) : XAppObj::isUsableFolder(outputDir);
}

void QVReportsObj::logReportRequest(const std::string& title, const std::string& fileName) {
    // Without an app neither line is logged.
    if (app == nullptr) return;
    app->logMsg(" Report Title...: " + title);
    app->logMsg(" Report FileName: " + app->loggedName(fileName));
}

std::string QVReportsObj::pathOf(const std::string& name) const {
    // The name comes from the wire: it must stay inside the output folder.
    if (outputDir.empty() || !platform::isSafeDataName(name)) {
        logError("Report file name refused: " + platform::dataExcerpt(name));
        return "";
    }
    return platform::joinPath(outputDir, name);
}

void QVReportsObj::printReportFile(const XQVRequest& request, const std::string& writtenName) {
    // The printer is the third parameter (index 2), so a request with fewer than three parameters
    // prints nothing.
    if (request.params.count() <= kPrinterParam) return;
    const std::string& printer = request.params.items[kPrinterParam];
    // An empty printer name means the request asks for no printing.
    if (printer.empty()) return;
    // "" selects the default printer; any other name must be one of ours, exactly.
    std::string target;
    if (printer != kDefaultPrinter) {
        // A name not in the printer list prints nothing, and no line is logged.
        if (printers.indexOf(printer) < 0) return;
        target = printer;
    }
    const std::string path = pathOf(writtenName);
    // pathOf has already logged the refusal when it returns "".
    if (!path.empty()) printOrLog(printSink, app, target, path);
}

void QVReportsObj::showReportFile(const XQVRequest& request, const std::string& writtenName) {
    // Showing happens only with the debug flag on and a printer parameter present.
    if (app == nullptr || !app->getDebugFlag() || request.params.count() <= kPrinterParam) return;
    if (printSink == nullptr) return;
    if (outputPDFs) {
        // The PDF is found by the written name: "R1.TXT" opens "R1.PDF".
        const std::string path = pathOf(pdfNameOf(writtenName));
        if (!path.empty()) printSink->view(path);
        return;
    }
    const std::string path = pathOf(writtenName);
    if (path.empty()) return;
    std::string why;
    bool shown = false;
    // An exception from preview counts as not shown, and both cases lead to the message box.
    try {
        shown = printSink->preview(path, why);
    } catch (const std::exception&) {
    }
    if (!shown) platform::messageBox("Error previewing file:\n\n" + path + "\n\nTry re-creating the report");
}
