// The letters service's print: a service request printed at once into the output folder
// its operation gives, one file per paper size, each printed and the whole announced as
// the service's settings ask.
#include <filesystem>

#include "letters/engine/Lettertext.h"
#include "letters/engine/Printqvl.h"
#include "platform/render/PdfRenderer.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "shell/ServiceContext.h"
#include "xlib/Xminilog.h"

using qv::letters::isFolderFileName;

namespace {

// The files hold borrowers' letters: the owner's alone.
constexpr unsigned kLetterFileMode = 0600;
// Prefix of the files made for a request without a file name of its own.
constexpr char kTemporaryPrefix[] = "XRP";

LettersContext* lettersService() {
    ServiceContext* ctx = serviceContext();
    return ctx ? ctx->lettersContext() : nullptr;
}

} // namespace

int PrintQVL::processPrintQVLRequest(const std::vector<std::string>& params,
                                     const std::string& outputFolder) {
    curMethodName = "processPrintQVLRequest";
    libraryMode = false;
    serviceFailure.clear();
    serviceFiles.clear();
    if (ownsMiniLog && !miniLog) {
        miniLog = new XMiniLog();
        miniLog->setFileName(qv::letters::kMiniLogName);
        miniLog->setAutoClose(true);
    }
    if (miniLog && miniLog->getFileName().empty()) miniLog->setFileName(qv::letters::kMiniLogName);
    if (params.size() < 4) return 0;
    request.initFromRequest(params, renderPDF);

    LettersContext* letters = lettersService();
    if (!letters) {
        logException("No letters service to print for", "", curMethodName, "lettersContext", false);
        return 0;
    }
    letters->logLetterRequest(request.getTitle(), request.getFileName());
    const std::string requested = request.getFileName();
    // The name comes from the wire: it names a file of the output folder and nothing else.
    if (!requested.empty() && !isFolderFileName(requested)) {
        serviceFailure = "Letter file name refused: " + platform::dataExcerpt(requested);
        logError(serviceFailure);
        return 0;
    }
    const std::string folder = platform::toPosixSeparators(outputFolder);
    const std::string extension = renderPDF ? ".PDF" : ".XRP";
    std::string legal;

    counts.letterPageCount = 0;
    counts.legalPageCount = 0;
    countPaperSizes();
    if (serviceStopRequested()) { // the count was cut short: no file, no error page
        failServiceFile(requested, "the service is stopping");
        return 1;
    }
    logVerbose(" numLetterSizeTemplates=" + std::to_string(counts.numLetterSize));
    logVerbose(" numLegalSizeTemplates =" + std::to_string(counts.numLegalSize));

    // A request without a name is printed from a temporary file.
    auto letterFile = [&]() {
        return requested.empty() ? reserveServiceFile(folder, extension, true)
                                 : platform::joinPath(folder, requested);
    };
    if (counts.numLetterSize > 0) {
        const std::string path = letterFile();
        if (!path.empty()) runServicePass(true, path);
    }
    if (counts.numLegalSize > 0 && serviceFailure.empty()) {
        if (requested.empty()) {
            // Kept and announced like a named one, but under a name no other request gets.
            const std::string path = reserveServiceFile(folder, "LGL" + extension, false);
            if (!path.empty()) legal = std::filesystem::path(path).filename().string();
        } else {
            legal = requested.substr(0, requested.size() >= 4 ? requested.size() - 4 : requested.size()) +
                    "LGL" + extension;
        }
        if (!legal.empty()) runServicePass(false, platform::joinPath(folder, legal));
    }
    if (counts.numLetterSize == 0 && counts.numLegalSize == 0) {
        // No letter had a template: the page names the template the count met last.
        const std::string path = letterFile();
        if (!path.empty()) runServiceErrorPage(path);
    }
    // All or none: a client that is told the request failed may send it again, and must
    // not find half of it printed already (nor announced).
    settleServiceFiles(serviceFailure.empty());

    if (serviceFailure.empty() && letters->sendComplete())
        letters->sendNotice(!request.getPrinterName().empty(),
                            legal.empty() ? requested : requested + "|" + legal);
    logVerbose(" numLetterSizePages=" + std::to_string(counts.letterPageCount));
    logVerbose(" numLegalSizePages =" + std::to_string(counts.legalPageCount));
    // The service has no test-letters window, so there is no preview to show.
    return 1;
}

std::string PrintQVL::reserveServiceFile(const std::string& folder, const std::string& tail, bool temporary) {
    std::string why;
    const auto path = platform::createNumberedFile(folder, kTemporaryPrefix, tail, kLetterFileMode, &why);
    if (path) {
        keepServiceFile(*path, temporary);
        return *path;
    }
    serviceFailure = "Cannot make a letter file in the output folder: " + why;
    logError(serviceFailure);
    return "";
}

void PrintQVL::keepServiceFile(const std::string& path, bool temporary) {
    for (const ServiceFile& f : serviceFiles)
        if (f.path == path) return;
    serviceFiles.push_back({path, temporary});
}

void PrintQVL::settleServiceFiles(bool keep) {
    LettersContext* letters = lettersService();
    const bool print = keep && letters && letters->autoPrint();
    for (const ServiceFile& f : serviceFiles) {
        if (print) letters->printLetterFile(f.path);
        if (!keep || f.temporary) platform::removeFile(f.path);
    }
    serviceFiles.clear();
}

void PrintQVL::runServicePass(bool letterSize, const std::string& path) {
    // The name is final here: the ".PDF" ending was settled on the bare name.
    request.setFileName(path, false);
    letterPass = letterSize;
    try {
        processPaperSizeType();
    } catch (const std::exception& e) {
        logException(std::string(letterSize ? "Letter" : "Legal") + " exception", e.what(), curMethodName,
                     "processPaperSizeType", true);
        failServiceFile(path, e.what());
    }
}

void PrintQVL::runServiceErrorPage(const std::string& path) {
    request.setFileName(path, false);
    try {
        processErrorPage();
    } catch (const std::exception& e) {
        logException("Error page exception", e.what(), curMethodName, "processErrorPage", true);
        failServiceFile(path, e.what());
    }
}

void PrintQVL::failServiceFile(const std::string& path, const std::string& why) {
    const std::string line = "Letter file not written: " + path + ": " + why;
    if (serviceFailure.empty()) serviceFailure = line;
    logError(line);
}

bool PrintQVL::processErrorPage() {
    curMethodName = "processErrorPage";
    createRFObj();
    writer->selectPaper("LETTER");
    runWriter(&PrintQVL::rfPrintErrorPage);
    finishRFObj();
    return true;
}

void PrintQVL::rfPrintErrorPage(platform::PageWriter& w) {
    curMethodName = "rfPrintErrorPage";
    report = &w;
    const std::string path = templatePath(templateName, false);
    logError("* Template file not found:");
    logError("  " + path);
    w.newPage();
    w.newLine();
    w.print("Template file not found: " + path);
    w.newLine();
    say("* QVLetters.DLL: Template file not found: " + path);
}

// The pass's document into the request's file (PDF, or the page stream itself). The
// document is whole before the file is made; one past the service's bound, or cut short
// by the service's stop, is thrown away, and a file that cannot be written whole is
// removed. Printing waits until every file of the request is made.
void PrintQVL::finishRFObjService() {
    curMethodName = "finishRFObj";
    const std::string path = request.getFileName();
    std::vector<uint8_t> pdf;
    const uint8_t* doc = jobPageStream.data();
    size_t size = jobPageStream.bytes().size();
    bool inRecord = false;
    if (renderPDF && !documentTooBig) finishBufferPdf(pdf, doc, size, inRecord);
    pdfPages.reset(); // before the stream it writes into
    pdfOut.reset();
    writer.reset();
    if (documentTooBig || size > documentRoom)
        throw std::runtime_error(serviceStopRequested() ? std::string("the service is stopping")
                                                        : "larger than the service's bound of " +
                                                              std::to_string(documentRoom) + " bytes");
    try {
        platform::FileStream out(path, platform::FileStream::Mode::CreateNoFollow, kLetterFileMode);
        out.write(doc, size);
    } catch (const std::exception&) {
        platform::removeFile(path);
        throw;
    }
    keepServiceFile(path, false);
}
