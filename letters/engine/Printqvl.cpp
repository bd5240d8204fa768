// The letter print job: counting letters per paper size, one pass per paper size
// into an output record, the per-letter PDF files, and the engine's logging.
#include "letters/engine/Printqvl.h"
#include "letters/engine/Lettertext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>

#include "platform/render/PdfRenderer.h"
#include "platform/vcl/Paths.h"
#include "shell/Libshell.h"
#include "shell/ServiceContext.h"
#include "xlib/Xminilog.h"

using qv::letters::isFolderFileName;

namespace {

constexpr double kMargin = 0.5;
// Longest document the record's eight length digits can carry.
constexpr size_t kMaxRecordData = 99999999;
// The record's name length and document length digits.
constexpr size_t kNameDigits = 2, kLengthDigits = 8;

void putDigits(char* at, size_t value, size_t width) {
    for (size_t i = width; i-- > 0; value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
}

// The document area of the output record being made: the buffer PDF is rendered
// straight into its place, so it is neither copied nor held in memory twice. Its
// writes are noted for the next call's clearing, and bytes given back (a PDF that
// stopped) are zero again, as the rest of the buffer.
class RecordArea final : public platform::Stream {
public:
    RecordArea(char* at, size_t capacity) : at_(at), capacity_(capacity) {}
    int64_t position() const override { return static_cast<int64_t>(pos_); }
    void seek(int64_t pos) override { pos_ = static_cast<size_t>(std::clamp<int64_t>(pos, 0, size())); }
    int64_t size() const override { return static_cast<int64_t>(size_); }
    size_t read(void* dst, size_t n) override {
        n = std::min(n, size_ - pos_);
        std::memcpy(dst, at_ + pos_, n);
        pos_ += n;
        return n;
    }
    void write(const void* src, size_t n) override {
        if (n > capacity_ - pos_) throw std::runtime_error("output buffer full");
        std::memcpy(at_ + pos_, src, n);
        qv::shell::noteWritten(at_ + pos_, n);
        pos_ += n;
        size_ = std::max(size_, pos_);
    }
    void truncate(int64_t newSize) override {
        const size_t keep = std::min(size_, static_cast<size_t>(std::max<int64_t>(newSize, 0)));
        std::memset(at_ + keep, 0, size_ - keep);
        size_ = keep;
        pos_ = std::min(pos_, size_);
    }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(at_); }

private:
    char* const at_;
    const size_t capacity_;
    size_t pos_ = 0, size_ = 0;
};

} // namespace

PrintQVL::PrintQVL() {
    resetColumns();
}

PrintQVL::~PrintQVL() {
    writer.reset();
    if (ownsMiniLog) delete miniLog;
}

void PrintQVL::setMiniLog(XMiniLog* log) {
    if (miniLog) return;
    miniLog = log;
    ownsMiniLog = false;
}

int PrintQVL::processDLLPrintQVLRequest(char* buf, unsigned int bufSize) {
    if (buf && bufSize > 0) std::memset(buf, 0, bufSize);
    return runJob(buf, bufSize);
}

int PrintQVL::processDLLPrintQVLRequest(qv::shell::OutputBuffer& out, unsigned int bufSize) {
    const qv::shell::OutputBuffer::Call call(out);
    return runJob(out.data(), static_cast<unsigned int>(std::min<size_t>(bufSize, out.size())));
}

int PrintQVL::runJob(char* buf, unsigned int bufSize) {
    curMethodName = "processDLLPrintQVLRequest";
    libraryMode = true;
    if (ownsMiniLog && !miniLog) {
        miniLog = new XMiniLog();
        miniLog->setFileName(qv::letters::kMiniLogName);
        miniLog->setAutoClose(true);
    }
    // A log handed in by the library already has its name (the library names it when it loads).
    // A caller may also have handed in none at all: then lines go to the other sinks only.
    if (miniLog && miniLog->getFileName().empty())
        miniLog->setFileName(platform::dllFolder() + qv::letters::kMiniLogName);

    jobPageStream.clear();
    records.buffer = buf;
    records.bufferSize = bufSize;
    // A PDF being rendered into the buffer ends with the call, however it ends:
    // nothing may touch the caller's buffer afterwards.
    struct EndPdf {
        PrintQVL& engine;
        ~EndPdf() {
            engine.pdfPages.reset();
            engine.pdfOut.reset();
        }
    } endPdf{*this};
    if (!records.buffer || records.bufferSize == 0) {
        logException("No output buffer", "", curMethodName, "", true);
        return 0;
    }
    counts.letterPageCount = 0;
    counts.legalPageCount = 0;

    countPaperSizes();
    logVerbose(" numLetterSizeTemplates=" + std::to_string(counts.numLetterSize));
    logVerbose(" numLegalSizeTemplates =" + std::to_string(counts.numLegalSize));

    if (makeIndivPDFs) {
        logLine("*** Making individual PDFs");
        runPass(true, true);
        runPass(false, true);
    }

    // The digit is rewritten after the passes with the records actually written,
    // so a reader never looks for a record that a failed pass left out.
    records.recordsWritten = 0;
    records.buffer[0] = '0';
    qv::shell::noteWritten(records.buffer, 1);
    records.bufferPos = 1;

    logLine("*** Making buffer PDFs");
    runPass(true, false);
    runPass(false, false);
    records.buffer[0] = static_cast<char>('0' + records.recordsWritten);

    writer.reset();
    jobPageStream.clear();
    jobPageStream.bytes().shrink_to_fit();
    return static_cast<int>(records.bufferPos);
}

void PrintQVL::runPass(bool letterSize, bool indiv) {
    if ((letterSize ? counts.numLetterSize : counts.numLegalSize) <= 0) return;
    letterPass = letterSize;
    if (libraryMode)
        logLine(std::string(indiv ? " indiv " : " buffer ") + (letterSize ? "LETTER" : "LEGAL") + " PDFs");
    try {
        if (indiv)
            processPaperSizeTypeIndiv();
        else
            processPaperSizeType();
    } catch (const std::exception& e) {
        logException(std::string(indiv ? "Indiv " : "") + (letterSize ? "Letter" : "Legal") + " exception",
                     e.what(), curMethodName, indiv ? "processPaperSizeTypeIndiv" : "processPaperSizeType",
                     true);
    }
}

void PrintQVL::countPaperSizes() {
    curMethodName = "countPaperSizes";
    counts.numLetterSize = 0;
    counts.numLegalSize = 0;
    counts.tplCountMap.entries.clear();
    counts.tplIsLegal.clear();

    const auto& letters = request.letterLines.items;
    for (unsigned int i = 0; i < letters.size(); ++i) {
        if (!libraryMode && serviceStopRequested()) break;
        letterFields.fromString(letters[i]);
        std::string appId = letterFields.get(qv::letters::kAppIdKey);
        if (appId.empty()) appId = "<blank>";
        templateName = letterFields.get(qv::letters::kTemplateNameKey);
        if (templateName.empty()) {
            logInfo("(No Template specified - using default appID=" + appId + "i=" + std::to_string(i) + ")");
            templateName = qv::letters::kDefaultTemplateName;
        }
        logDetail(" Count template " + std::to_string(i) + " " + appId + ": " + templateName);
        const std::string path = templatePath(templateName, true);
        logDetail(" fullQLTFileName=" + path);
        if (readLetterTemplate(path, true)) {
            const auto known = counts.tplIsLegal.find(path);
            const bool legal = known != counts.tplIsLegal.end() && known->second;
            (legal ? counts.numLegalSize : counts.numLetterSize) += 1;
        } else {
            logException("Count readQLTFileLines=false i=" + std::to_string(i), "", curMethodName,
                         "'" + path + "'", true);
        }
    }

    logDetail("tplCountMap size=" + std::to_string(counts.tplCountMap.count()));
    if (echo)
        for (const auto& [path, count] : counts.tplCountMap.entries)
            logDetail(" " + path + "=" + count);
}

void PrintQVL::countPage() {
    (letterPass ? counts.letterPageCount : counts.legalPageCount) += 1;
}

bool PrintQVL::isLegalTemplate() {
    lineCount = static_cast<unsigned int>(templateLines.items.size());
    return lineCount > 0 && templateLines.items[0] == "PAPERSIZE=LEGAL";
}

// The paper size the letters were counted with: the passes that run were chosen by
// it, so a letter must print in the pass it was counted for. (Counting stops at the
// first ordinary line even inside a comment block, where the full read may find
// "PAPERSIZE=LEGAL" further down; deciding again would leave such a letter out of
// every pass.) A template the count did not read is decided by its held lines.
bool PrintQVL::letterTemplateIsLegal() {
    const bool heldLegal = isLegalTemplate();
    const auto counted = counts.tplIsLegal.find(templatePath(templateName, true));
    return counted != counts.tplIsLegal.end() ? counted->second : heldLegal;
}

// ---------------------------------------------------------------- paths

std::string PrintQVL::templateFolder() const {
    if (!libraryMode) {
        if (ServiceContext* ctx = serviceContext()) return platform::toPosixSeparators(ctx->templateFolder());
    }
    return platform::toPosixSeparators(request.getTemplateFolder());
}

std::string PrintQVL::templatePath(const std::string& name, bool countForm) const {
    std::string folder = templateFolder();
    if (countForm && libraryMode && !platform::isAbsolutePath(folder)) {
        std::error_code ec;
        folder = platform::joinPath(std::filesystem::current_path(ec).string(), folder);
    }
    return platform::joinPath(folder, name + ".QLT");
}

bool PrintQVL::readLetterTemplate(const std::string& path, bool countMode) {
    // A template name comes from the letter data: it must name a file of the
    // template folder, nothing elsewhere.
    if (!isFolderFileName(templateName)) {
        curMethodName = "readQLTFileLines";
        logException("Template file not found", "'" + path + "'", curMethodName, "FileExists", true);
        return false;
    }
    return readQLTFileLines(path, countMode, false);
}

// ---------------------------------------------------------------- buffer passes

void PrintQVL::createRFObj() {
    curMethodName = "createRFObj";
    writer = std::make_unique<platform::PageWriter>();
    // Each pass writes its document from an empty stream: a LEGAL record must not
    // carry the tail of a longer LETTER document. PDF output renders the writer's
    // pages themselves: no page stream is made.
    jobPageStream.clear();
    writer->setStreamMode(renderPDF ? platform::StreamMode::None : platform::StreamMode::User);
    writer->setStream(&jobPageStream);
    writer->setFileName("");
    writer->setTitle(request.getTitle());
    writer->setOrientation(platform::Orientation::Portrait);
    // A file of the service print has no buffer to fit, but a bound of the service's.
    LettersContext* letters = serviceContext() ? serviceContext()->lettersContext() : nullptr;
    documentRoom = libraryMode ? roomForDocument() : letters ? letters->maxFileBytes() : SIZE_MAX;
    documentTooBig = false;
    pdfPages.reset();
    pdfOut.reset();
    pdfPagesFed = 0;
    pdfError = nullptr;
}

// The longest document this pass can still deliver as its record.
size_t PrintQVL::roomForDocument() const {
    const size_t nameAndLengths = 2 + recordName().size() + 8;
    const size_t room = records.bufferSize - records.bufferPos;
    size_t most = std::min<size_t>(kMaxRecordData, records.bufferSize > 100 ? records.bufferSize - 100 : 0);
    most = std::min(most, room > nameAndLengths ? room - nameAndLengths : 0);
    return most;
}

// Once the document is longer than the room it can never fit again, so the pass
// stops drawing at once. With page-stream output the page stream is the document;
// with PDF output the finished pages are rendered as the letters run, and the
// renderer stops once the PDF passes the room.
bool PrintQVL::documentOutgrewRoom() {
    if (!libraryMode && serviceStopRequested()) documentTooBig = true;
    if (documentTooBig || !writer || !rf().executing() || documentRoom == SIZE_MAX) return documentTooBig;
    if (renderPDF) {
        feedPdfPages(false);
    } else if (const size_t size = rf().pageStreamSize(); size > documentRoom) {
        documentTooBig = true;
        records.docSize = size;
    }
    return documentTooBig;
}

// Hands the buffer PDF the pages finished so far (all: every page, the run is over).
void PrintQVL::feedPdfPages(bool all) {
    if (pdfError || documentTooBig) return;
    const auto& pages = writer->document().pages;
    const size_t upto = all ? pages.size() : (pages.empty() ? 0 : pages.size() - 1);
    try {
        if (!pdfPages) {
            const std::string name = recordName();
            // Without room for any document (the PDF then runs unbounded into the
            // too-big page), or for a name the record cannot carry ("Err" goes in
            // place of the document), the PDF is made aside.
            if (libraryMode && documentRoom > 0 && name.size() <= qv::shell::kMaxRecordName)
                pdfOut = std::make_unique<RecordArea>(records.buffer + records.bufferPos + kNameDigits +
                                                          name.size() + kLengthDigits,
                                                      documentRoom);
            else
                pdfOut = std::make_unique<platform::MemoryStream>();
            pdfPages =
                std::make_unique<platform::PdfPageRenderer>(pdfSettings(true), writer->title(), *pdfOut);
        }
        // A rendered page is not needed again: its memory goes back at once.
        for (; pdfPagesFed < upto; ++pdfPagesFed) {
            pdfPages->addPage(pages[pdfPagesFed]);
            writer->releasePage(pdfPagesFed);
        }
    } catch (const platform::PdfTooLarge& e) {
        documentTooBig = true;
        records.docSize = e.bytesWritten;
    } catch (...) {
        pdfError = std::current_exception();
    }
}

void PrintQVL::runWriter(void (PrintQVL::*callback)(platform::PageWriter&)) {
    writer->setMargins(kMargin, kMargin, kMargin, kMargin);
    writer->onPrint = [this, callback](platform::PageWriter& w) { (this->*callback)(w); };
    writer->execute();
}

bool PrintQVL::processPaperSizeType() {
    curMethodName = "processPaperSizeType";
    createRFObj();
    writer->selectPaper(isLegalPass() ? "LEGAL" : "LETTER");
    runWriter(&PrintQVL::rfPrintLetter);
    finishRFObj();
    return true;
}

void PrintQVL::rfPrintLetter(platform::PageWriter& w) {
    curMethodName = "rfPrintLetter";
    report = &w;
    letterPrinted = false;
    errorCount = 0;
    curLetterIndex = 0;
    const auto& letters = request.letterLines.items;
    say("QVLetters data size=" + std::to_string(letters.size()));

    for (unsigned int i = 0; i < letters.size(); ++i) {
        curLetterIndex = i;
        letterFields.fromString(letters[i]);
        std::string appId = letterFields.get(qv::letters::kAppIdKey);
        if (appId.empty()) appId = "<blank>";
        templateName = letterFields.get(qv::letters::kTemplateNameKey);
        if (templateName.empty()) {
            logError("(No Template specified - using default appID=" + appId + "pos=" + std::to_string(i) +
                     ")");
            templateName = qv::letters::kDefaultTemplateName;
        }
        logDetail(" Template Name " + std::to_string(i) + " " + appId + ": " + templateName);
        const std::string path = templatePath(templateName, false);
        logDetail(" fullQLTFileName=" + path);

        if (documentOutgrewRoom()) break; // the too-big page replaces the document
        if (readLetterTemplate(path, false)) {
            if (letterTemplateIsLegal() != isLegalPass()) continue;
            if (letterPrinted && printedOutput) rf().newPage();
            try {
                processQLTFileLines();
            } catch (const std::exception&) {
                rf().newLine();
                rf().print("*** QVLetters.DLL exception printing data line: " + std::to_string(i + 1) +
                           " App ID: " + appId);
                rf().newLine();
                ++errorCount;
            }
            letterPrinted = true;
            countPage();
        } else {
            printNotFoundPage(path, i, appId);
            say("* QVLetters.DLL: Template not found: " + path);
            say("  Data line....: " + std::to_string(i + 1) + " App ID: " + appId);
            ++errorCount;
        }
    }
    say("QVLetters errors: " + std::to_string(errorCount));
}

void PrintQVL::printNotFoundPage(const std::string& path, unsigned int index, const std::string& appId) {
    const std::string dataLine = "Data line: " + std::to_string(index + 1) + " App ID: " + appId;
    logError("* Template file not found:");
    logError("  " + path);
    logError(dataLine);
    rf().newPage();
    rf().newLine();
    rf().print("Template file not found: " + path);
    rf().newLine();
    rf().print(dataLine);
    rf().newLine();
    rf().newLine();
}

platform::PdfRenderer PrintQVL::pdfSettings(bool bufferDocument) const {
    platform::PdfRenderer pdf;
    pdf.info.title = request.getTitle();
    // The service's files keep the renderer's own settings, within the service's bound.
    if (!libraryMode) {
        pdf.maxBytes = documentRoom;
        return pdf;
    }
    pdf.info.creator = "Vantrel QVLetters";
    pdf.info.producer = "Vantrel Corporation";
    pdf.jpegQuality = 80;
    pdf.metafileDpi = 200;
    pdf.embedFonts = false;
    // The buffer's document stops rendering as soon as it can no longer fit.
    if (bufferDocument) pdf.maxBytes = documentRoom;
    return pdf;
}

std::vector<uint8_t> PrintQVL::renderDocument() {
    platform::MemoryStream out;
    pdfSettings(false).render(writer->document(), out);
    return std::move(out.bytes());
}

// The pages not yet rendered while the letters ran, then the end of the file. The
// PDF stays where it was rendered: `inRecord` tells whether in its record's place,
// else it is moved into `pdf`. Nothing when it no longer fits (documentTooBig).
void PrintQVL::finishBufferPdf(std::vector<uint8_t>& pdf, const uint8_t*& doc, size_t& size, bool& inRecord) {
    feedPdfPages(true);
    if (pdfError) std::rethrow_exception(pdfError);
    if (documentTooBig) return;
    try {
        pdfPages->finish();
    } catch (const platform::PdfTooLarge& e) {
        documentTooBig = true;
        records.docSize = e.bytesWritten;
        return;
    }
    pdfPages.reset();
    if (auto* area = dynamic_cast<RecordArea*>(pdfOut.get())) {
        doc = area->data();
        size = static_cast<size_t>(area->size());
        inRecord = true;
    } else {
        pdf = std::move(static_cast<platform::MemoryStream&>(*pdfOut).bytes());
        doc = pdf.data();
        size = pdf.size();
        pdfOut.reset();
    }
}

std::string PrintQVL::recordName() const {
    std::string name = request.getFileName();
    if (isLegalPass()) {
        if (name.size() >= 4) name.resize(name.size() - 4);
        name += "LGL";
        name += renderPDF ? ".PDF" : ".XRP";
    }
    return name;
}

// A record whose document is in its place already (the name fits the record):
// only the lengths and the name go in front of it.
void PrintQVL::writeRecordAround(const std::string& name, size_t size) {
    char* at = records.buffer + records.bufferPos;
    putDigits(at, name.size(), kNameDigits);
    std::memcpy(at + kNameDigits, name.data(), name.size());
    putDigits(at + kNameDigits + name.size(), size, kLengthDigits);
    const size_t total = kNameDigits + name.size() + kLengthDigits + size;
    qv::shell::noteWritten(at, total);
    records.bufferPos += static_cast<unsigned int>(total);
    ++records.recordsWritten;
}

bool PrintQVL::writeRecord(const std::string& name, const uint8_t* data, size_t size) {
    const size_t room = records.bufferSize - records.bufferPos;
    const qv::shell::RecordResult r =
        qv::shell::writeRecord(records.buffer + records.bufferPos, room, name, data, size, kMaxRecordData);
    if (r.nameCut)
        logException("Record name too long (" + std::to_string(name.size()) +
                         " characters), cut to 99 with the document Err",
                     "", curMethodName, "finishRFObj", true);
    if (r.length == 0 || r.overLimit || r.overRoom)
        logException("Record does not fit in the output buffer: " + name + " (" +
                         std::to_string(2 + name.size() + 8 + size) + " bytes, " + std::to_string(room) +
                         " left), " + (r.length == 0 ? "no record written" : "the document Err written"),
                     "", curMethodName, "finishRFObj", true);
    if (r.length == 0) return false;
    records.bufferPos += static_cast<unsigned int>(r.length);
    ++records.recordsWritten;
    return true;
}

void PrintQVL::finishRFObj() {
    if (!libraryMode) return finishRFObjService();
    curMethodName = "finishRFObj";
    std::vector<uint8_t> pdf;
    const uint8_t* doc = jobPageStream.data();
    size_t size = jobPageStream.bytes().size();
    bool inRecord = false;
    if (renderPDF && !documentTooBig) {
        doc = nullptr;
        size = 0;
        finishBufferPdf(pdf, doc, size, inRecord);
    }
    if (!documentTooBig) records.docSize = size;
    const std::string name = recordName();
    const size_t room = records.bufferSize - records.bufferPos;
    const bool tooBig = documentTooBig || size + 100 > records.bufferSize || size > kMaxRecordData ||
                        2 + name.size() + 8 + size > room;
    if (tooBig) {
        pdf.clear();
        if (pdfOut) pdfOut->truncate(0); // a PDF in the record's place gives it back
        inRecord = false;
        writer.reset();
        createRFObj();
        writer->selectPaper("LETTER");
        runWriter(&PrintQVL::rfPrintTooBigPage);
        doc = jobPageStream.data();
        size = jobPageStream.bytes().size();
        if (renderPDF) {
            pdf = renderDocument();
            doc = pdf.data();
            size = pdf.size();
        }
    }
    if (inRecord)
        writeRecordAround(name, size);
    else
        writeRecord(name, doc, size);
    pdfOut.reset();
    writer.reset();
}

void PrintQVL::rfPrintTooBigPage(platform::PageWriter& w) {
    curMethodName = "rfPrintTooBigPage";
    report = &w;
    const std::string sizes =
        std::to_string(records.docSize) + ", dllBufSize=" + std::to_string(records.bufferSize);
    w.newLine();
    w.print("Too many letters to print at once.");
    w.newLine();
    w.newLine();
    w.print("Select fewer letters to print and try again.");
    w.newLine();
    w.newLine();
    w.newLine();
    w.print("(dllLetSize=" + sizes + ")");
    w.newLine();
    w.print(request.getFileName());
    w.newLine();
    say("* QVLetters.DLL: Too many letters to print at once");
    say("* dllLetSize=" + sizes);
}

// ---------------------------------------------------------------- individual PDFs

bool PrintQVL::processPaperSizeTypeIndiv() {
    curMethodName = "processPaperSizeTypeIndiv";
    letterPrinted = false;
    errorCount = 0;
    curLetterIndex = 0;
    const size_t letters = request.letterLines.items.size();
    logException("QVLetters data size=" + std::to_string(letters), "", "", "", true);
    for (unsigned int i = 0; i < letters; ++i) {
        curLetterIndex = i;
        createRFObjIndiv();
        writer->selectPaper(isLegalPass() ? "LEGAL" : "LETTER");
        try {
            runWriter(&PrintQVL::rfPrintLetterIndiv);
        } catch (const std::exception& e) {
            logException("Execute exception", e.what(), curMethodName, "rf->Execute", true);
        }
        if (indivLetterPrinted) finishRFObjIndiv();
    }
    return true;
}

void PrintQVL::createRFObjIndiv() {
    curMethodName = "createRFObjIndiv";
    if (!writer) writer = std::make_unique<platform::PageWriter>();
    // Each letter is a document of its own, rendered from the writer's pages.
    writer->setStreamMode(platform::StreamMode::None);
    writer->setStream(nullptr);
    writer->setFileName("");
    writer->setTitle(request.getTitle());
    writer->setOrientation(platform::Orientation::Portrait);
    // A letter's own file has no buffer to fit.
    documentRoom = SIZE_MAX;
    documentTooBig = false;
}

void PrintQVL::rfPrintLetterIndiv(platform::PageWriter& w) {
    curMethodName = "rfPrintLetterIndiv";
    indivLetterPrinted = false;
    report = &w;
    const unsigned int i = curLetterIndex;
    letterFields.fromString(request.letterLines.items[i]);
    std::string appId = letterFields.get(qv::letters::kAppIdKey);
    if (appId.empty()) appId = "<blank>";
    indivFileName = letterFields.get(qv::letters::kIndivFileKey);
    // The host picks the letter's file, absolute paths included; a ".." part is refused
    // (no file, as without a name), so that no name climbs out of the folder it shows.
    if (platform::hasParentPart(platform::toPosixSeparators(indivFileName))) {
        logError("(IndivPDFOutputFile refused: it has a \"..\" part)");
        indivFileName.clear();
    } else if (indivFileName.empty()) {
        logError("(No IndivPDFOutputFile specified for Vexil)");
    }
    templateName = letterFields.get(qv::letters::kTemplateNameKey);
    if (templateName.empty()) {
        logError("(No Template specified - using default appID=" + appId + ")");
        templateName = qv::letters::kDefaultTemplateName;
    }
    logDetail(" Ind Template Name " + appId + ": " + templateName);
    const std::string path = templatePath(templateName, false);
    logDetail(" Ind fullQLTFileName=" + path);

    if (readLetterTemplate(path, false)) {
        if (letterTemplateIsLegal() == isLegalPass()) {
            try {
                processQLTFileLines();
            } catch (const std::exception& e) {
                const std::string line = std::to_string(i + 1) + " App ID: " + appId;
                logException("Indiv exception", e.what(), curMethodName,
                             "processQLTFileLines: data line: " + line, true);
                w.newLine();
                w.print("*** QVLetters.DLL exception printing data line: " + line);
                w.newLine();
                ++errorCount;
            }
            letterPrinted = true;
            countPage();
            if (indivFileName.empty())
                ++errorCount; // nowhere to write this letter's file
            else
                indivLetterPrinted = true;
        }
    } else {
        printNotFoundPage(path, i, appId);
        ++errorCount;
    }
    say("QVLetters Indiv errors: " + std::to_string(errorCount));
}

void PrintQVL::finishRFObjIndiv() {
    curMethodName = "finishRFObjIndiv";
    const std::string path = platform::toPosixSeparators(indivFileName);
    if (printedOutput) {
        say("Rendering .PDF: " + indivFileName);
        try {
            platform::PdfRenderer pdf;
            pdf.info.title = request.getTitle();
            // It holds a borrower's letter: the owner's alone, and never through a link.
            platform::FileStream out(path, platform::FileStream::Mode::CreateNoFollow, 0600);
            pdf.render(writer->document(), out);
        } catch (const std::exception& e) {
            logException("Render exception", e.what(), curMethodName, "'" + path + "'", true);
        }
        say(platform::fileExists(path) ? "Final .PDF exists" : "* Final .PDF does NOT exist");
    } else {
        say(".PDF is just a blank page, no need to render: ");
        say(indivFileName);
    }
    writer.reset();
}

// ---------------------------------------------------------------- logging

void PrintQVL::say(const std::string& text) {
    qv::shell::traceLine(text);
}

namespace {

// Service mode: a line of the service application's log.
void serviceLog(ServiceContext::LogKind kind, const std::string& text) {
    if (ServiceContext* ctx = serviceContext()) ctx->appLogAs(kind, text);
}

} // namespace

void PrintQVL::logInfo(const std::string& text) {
    if (libraryMode) {
        if (echo) say(text);
    } else {
        serviceLog(ServiceContext::LogKind::Plain, text);
    }
}

void PrintQVL::logDetail(const std::string& text) {
    if (libraryMode)
        logInfo(text);
    else
        serviceLog(ServiceContext::LogKind::Detail, text);
}

void PrintQVL::logVerbose(const std::string& text) {
    if (libraryMode)
        logInfo(text);
    else
        serviceLog(ServiceContext::LogKind::Verbose, text);
}

void PrintQVL::logError(const std::string& text) {
    if (libraryMode)
        logException(text, "", "", "", true);
    else
        serviceLog(ServiceContext::LogKind::Error, text);
}

void PrintQVL::logLine(const std::string& text) {
    if (miniLog) miniLog->writeLine(text);
    if (hostLogList) hostLogList->push_back(text);
}

void PrintQVL::logException(const std::string& message, const std::string& exceptionText,
                            const std::string& methodName, const std::string& callingText, bool echoLine) {
    auto out = [&](const std::string& line) {
        if (miniLog) miniLog->appendLine(line);
        if (hostLogList) hostLogList->push_back(line);
        if (echoLine) say(line);
    };
    out("PrintQVL: " + message);
    if (!exceptionText.empty()) out("Except..: " + exceptionText);
    if (!methodName.empty()) out("Method..: " + methodName);
    if (!callingText.empty()) out("Calling.: " + callingText);
}
