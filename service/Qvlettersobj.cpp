/*
 * Keeps the letters service's settings and copies them to and from the settings store. It points
 * the three file lists at the configured folders and writes each queued print request as a new
 * numbered file in the base folder's PrintQ folder. It also hands completion notices to a
 * background sender. The two folder setters go through XAppObj::takeFolderSetting, which
 * loadSettings reuses. A successful save restarts the print-queue countdown. Each notice copies
 * what it needs from app when it is posted, and the destructor stops the sender and logs how many
 * notices were dropped.
 */
#include "service/Qvlettersobj.h"

#include <exception>

#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "service/PrintSink.h"
#include "service/Xappobj.h"
#include "service/Xecutil.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"
#include "service/Xqvsocket.h"
#include "service/Xqvstats.h"

namespace {

// A one-character string, so the mark can be joined to other std::string pieces with +.
const std::string kMarkError(1, XAppObj::kMarkError);

// Queue files hold borrowers' letter data: the owner's alone.
constexpr unsigned kQueueFileMode = 0600;

// A queue line: CR and LF would end it early.
std::string queueLine(std::string text) {
    // Each CR or LF becomes a blank, so one parameter always yields exactly one line: "A\r\nB"
    // becomes "A  B\r\n".
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return text + "\r\n";
}

// A file-list mask: the folder, then the pattern ("" without a folder: an empty list).
std::string maskOf(const std::string& folder, const std::string& pattern) {
    return folder.empty() ? std::string() : platform::joinPath(folder, pattern);
}

} // namespace

// With no app, every log line from this object is silently dropped.
void QVLettersObj::logMsg(const std::string& text) const {
    if (app != nullptr) app->logMsg(text);
}

bool QVLettersObj::setBaseDir(const std::string& folder) {
    // takeFolderSetting gets baseDir by reference, so it alone decides whether the folder changes
    // and what is returned.
    return XAppObj::takeFolderSetting(app, baseDir, folder, "BaseDir");
}

bool QVLettersObj::setOutputDir(const std::string& folder) {
    return XAppObj::takeFolderSetting(app, outputDir, folder, "OutputDir");
}

// Only the separators are converted; the templates folder gets none of the existence checks the
// other two folders get.
void QVLettersObj::setTemplatesDir(const std::string& folder) {
    templatesDir = platform::toPosixSeparators(folder);
}

// Without an app or store this does nothing. The printer list and the countdown are not stored.
void QVLettersObj::saveSettings() {
    XECUtil* store = app != nullptr ? app->getStore() : nullptr;
    if (store == nullptr) return;
    store->writeString("BaseDir", baseDir);
    store->writeString("OutputDir", outputDir);
    store->writeString("TemplatesDir", templatesDir);
    store->writeInteger("PrintQInt", printQInt);
    store->writeBool("AutoPrint", autoPrint);
    store->writeBool("SendComplete", sendComplete);
    store->writeBool("OutputPDFs", outputPDFs);
    store->writeBool("ShowLettersTab", showLettersTab);
}

// Each read passes the current value as its default, so a key missing from the store leaves that
// member as it was.
void QVLettersObj::loadSettings() {
    XECUtil* store = app != nullptr ? app->getStore() : nullptr;
    if (store == nullptr) return;
    // Stored folders pass the same checks as folders from the wire.
    if (store->hasEntry("BaseDir", 'S')) setBaseDir(store->readString("BaseDir", ""));
    if (store->hasEntry("OutputDir", 'S')) setOutputDir(store->readString("OutputDir", ""));
    templatesDir = store->readString("TemplatesDir", templatesDir);
    printQInt = store->readInteger("PrintQInt", printQInt);
    autoPrint = store->readBool("AutoPrint", autoPrint);
    sendComplete = store->readBool("SendComplete", sendComplete);
    outputPDFs = store->readBool("OutputPDFs", outputPDFs);
    showLettersTab = store->readBool("ShowLettersTab", showLettersTab);
}

void QVLettersObj::applyFolders() {
    printQList_.setFileNameMask(maskOf(baseDir.empty() ? "" : platform::joinPath(baseDir, kPrintQFolder),
                                       std::string("*") + qv::letters::kPrintQueueExt));
    lettersList_.setFileNameMask(maskOf(outputDir, "*.XRP"));
    refreshLettersList();
    templatesList_.setFileNameMask(maskOf(templatesDir, "*.QLT"));
    refreshTemplatesList();
}

void QVLettersObj::refreshTemplatesList() {
    templatesList_.updateFileList();
    // Sorting follows every update, because the templates list is shown by name.
    templatesList_.sortByName();
}

void QVLettersObj::refreshLettersList() {
    lettersList_.updateFileList();
}

bool QVLettersObj::checkOutputDir() {
    // Without an app the static check is used, which writes no log lines.
    return app != nullptr ? app->checkOutputDir(outputDir) : XAppObj::isUsableFolder(outputDir);
}

// Without an app, logMsg drops both lines, so nothing is logged.
void QVLettersObj::logLetterRequest(const std::string& title, const std::string& fileName) {
    logMsg(" Letter Title...: " + title);
    if (app != nullptr) logMsg(" Letter FileName: " + app->loggedName(fileName));
}

bool QVLettersObj::savePrintQRequest(const XQVRequest& request) {
    // Without a base folder the queue would land in the root folder.
    const std::string folder = baseDir.empty() ? std::string() : platform::joinPath(baseDir, kPrintQFolder);
    std::string why;
    const auto path = platform::createNumberedFile(folder, qv::letters::kPrintQueuePrefix,
                                                   qv::letters::kPrintQueueExt, kQueueFileMode, &why);
    // Logs two error lines and returns false; without an app it returns false with no log.
    auto refuse = [&](const std::string& where) {
        if (app == nullptr) return false;
        app->logError("Cannot save PrintQ request:");
        app->logError(where + " (" + why + ")");
        return false;
    };
    // The error names the folder and the queue pattern, or "<no base folder>" when the base folder
    // is empty.
    if (!path) return refuse(folder.empty() ? "<no base folder>" : platform::joinPath(folder, "QVL*.XPQ"));
    try {
        std::string text;
        // The whole file is built in memory first, so it is written in one call.
        for (const std::string& param : request.params.items)
            text += queueLine(param);
        // Opened in the CreateNoFollow mode with the owner-only mode used when the file was
        // created.
        platform::FileStream out(*path, platform::FileStream::Mode::CreateNoFollow, kQueueFileMode);
        out.write(text.data(), text.size());
    } catch (const std::exception& e) {
        why = e.what();
        platform::removeFile(*path); // a request cut short is no request
        return refuse(*path);
    }
    // The countdown restarts only after a request is fully written.
    printQCountdown = printQInt;
    return true;
}

void QVLettersObj::sendCreateComplete(const std::string& text) {
    logMsg(" Sending 'CreateComplete' for: " + text);
    if (app == nullptr) return;
    if (!app->isRegistered()) {
        logMsg(" (not registered, CreateComplete not sent)");
        return;
    }
    sendNotice("CreateComplete", text);
}

void QVLettersObj::sendPrintComplete(const std::string& text) {
    logMsg(" Sending 'PrintComplete' response");
    if (app != nullptr) sendNotice("PrintComplete", text);
}

// app is used without a check here; both callers return early when app is null.
void QVLettersObj::sendNotice(const std::string& word, const std::string& text) {
    // With an app name of QVLetters, this gives "PrintComplete.QVLetters".
    const std::string opCode = word + "." + app->getAppName();
    // What the notice needs is taken now, on the request's thread: the sender reads no
    // setting that a request may be changing.
    const std::string server = app->getServerIPAddr();
    const int port = app->getServerRNXPortalPort();
    const auto timeout = static_cast<uint32_t>(app->getServerTimeout());
    // The lambda keeps only the app pointer for logging and stats; the request is built now by
    // serverRequest and moved into the capture.
    XAppObj* log = app;
    auto send = [=, request = app->serverRequest(word, {text})](const std::atomic<bool>& stopping) {
        try {
            XQVSocket socket(nullptr, server, port);
            // The server timeout serves as both the per-operation timeout and the overall
            // deadline, so one notice can take at most that long.
            socket.setTimeout(timeout);
            socket.setDeadline(timeout);
            // The sender's stop flag cancels a wait in progress, which is how the destructor ends
            // a slow send.
            socket.setCancel(&stopping);
            const auto response = xqvMakeRequest(socket, request);
            if (log->getStats() != nullptr) log->getStats()->update(&socket);
            // Result code 0 is success. Any other code is logged with the first result line, if
            // there is one.
            if (response->resultCode == 0) {
                log->logMsg(" Send '" + word + "' successful");
                return;
            }
            log->logMsg(" " + kMarkError + opCode + " failed: " + std::to_string(response->resultCode));
            if (!response->resultLines.empty()) log->logMsg(kMarkError + " " + response->resultLines.front());
        } catch (const std::exception&) {
            log->logMsg(kMarkError + " *** Socket Error: " + opCode);
        }
    };
    // post refuses the notice when kQueueLimit notices are already waiting; that notice is dropped
    // and only logged.
    if (!notices.post(std::move(send)))
        logMsg(" " + kMarkError + opCode + " not sent: " + std::to_string(NoticeSender::kQueueLimit) +
               " notices already waiting");
}

bool QVLettersObj::waitForNotices(unsigned timeoutMs) {
    return notices.waitIdle(timeoutMs);
}

QVLettersObj::~QVLettersObj() {
    // stop returns the number of queued notices that were never sent.
    const size_t dropped = notices.stop();
    if (dropped > 0)
        logMsg(" " + kMarkError + std::to_string(dropped) + " completion notices not sent: stopping");
}

void QVLettersObj::printLetterFile(const std::string& path) {
    // An empty printer name is passed, the same value the reports code uses for the default
    // printer.
    printOrLog(printSink, app, "", path);
}
