// The letters service's print: a service request printed at once into the output folder
// its operation gives, one file per paper size, each printed and the whole announced as
// the service's settings ask.
#include <filesystem>

#include "letters/engine/Printqvl.h"
#include "platform/render/PdfRenderer.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"
#include "shell/ServiceContext.h"
#include "xlib/Xminilog.h"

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
        logError("Letter file name refused: " + platform::dataExcerpt(requested));
        return 0;
    }
    const std::string folder = platform::toPosixSeparators(outputFolder);
    const std::string extension = renderPDF ? ".PDF" : ".XRP";
    std::string legal;

    letterPageCount = 0;
    legalPageCount = 0;
    countPaperSizes();
    logVerbose(" numLetterSizeTemplates=" + std::to_string(numLetterSize));
    logVerbose(" numLegalSizeTemplates =" + std::to_string(numLegalSize));

    // A request without a name is printed from a temporary file.
    auto letterFile = [&]() {
        return requested.empty() ? reserveServiceFile(folder, extension)
                                 : platform::joinPath(folder, requested);
    };
    if (numLetterSize > 0) {
        const std::string path = letterFile();
        if (!path.empty()) runServicePass(true, path, requested.empty());
    }
    if (numLegalSize > 0) {
        if (requested.empty()) {
            // Kept and announced like a named one, but under a name no other request gets.
            const std::string path = reserveServiceFile(folder, "LGL" + extension);
            if (!path.empty()) legal = std::filesystem::path(path).filename().string();
        } else {
            legal = requested.substr(0, requested.size() >= 4 ? requested.size() - 4 : requested.size()) +
                    "LGL" + extension;
        }
        if (!legal.empty()) runServicePass(false, platform::joinPath(folder, legal), false);
    }
    if (numLetterSize == 0 && numLegalSize == 0) {
        // No letter had a template: the page names the template the count met last.
        const std::string path = letterFile();
        if (!path.empty()) runServiceErrorPage(path, requested.empty());
    }

    if (letters->sendComplete())
        letters->sendNotice(!request.getPrinterName().empty(),
                            legal.empty() ? requested : requested + "|" + legal);
    logVerbose(" numLetterSizePages=" + std::to_string(letterPageCount));
    logVerbose(" numLegalSizePages =" + std::to_string(legalPageCount));
    // The service has no test-letters window, so there is no preview to show.
    return 1;
}

std::string PrintQVL::reserveServiceFile(const std::string& folder, const std::string& tail) {
    std::string why;
    const auto path = platform::createNumberedFile(folder, kTemporaryPrefix, tail, kLetterFileMode, &why);
    if (path) return *path;
    logError("Cannot make a letter file in the output folder: " + why);
    return "";
}

void PrintQVL::runServicePass(bool letterSize, const std::string& path, bool temporary) {
    // The name is final here: the ".PDF" ending was settled on the bare name.
    request.setFileName(path, false);
    runPass(letterSize, false);
    if (temporary) platform::removeFile(path);
}

void PrintQVL::runServiceErrorPage(const std::string& path, bool temporary) {
    request.setFileName(path, false);
    try {
        processErrorPage();
    } catch (const std::exception& e) {
        logException("Error page exception", e.what(), curMethodName, "processErrorPage", true);
    }
    if (temporary) platform::removeFile(path);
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

// The pass's document into the request's file (PDF, or the page stream itself), then
// to the printer when AutoPrint is on.
void PrintQVL::finishRFObjService() {
    curMethodName = "finishRFObj";
    const std::string path = request.getFileName();
    {
        platform::FileStream out(path, platform::FileStream::Mode::CreateNoFollow, kLetterFileMode);
        if (renderPDF) {
            platform::PdfRenderer pdf;
            pdf.info.title = request.getTitle();
            pdf.render(writer->document(), out);
        } else {
            out.write(jobPageStream.data(), jobPageStream.bytes().size());
        }
    }
    writer.reset();
    LettersContext* letters = lettersService();
    if (letters && letters->autoPrint()) letters->printLetterFile(path);
}
