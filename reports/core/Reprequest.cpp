/*
 * Holds one print request's settings and data, and turns a rendered page stream into output:
 * either an output record in the library's buffer (fillDLLBufFromStream) or PDF and TIFF files
 * beside a path (renderToFile). Both roads keep the stream being delivered in outputStream. That
 * stream is the page stream itself, a PDF rendered into a memory stream the request owns, or the
 * stream left by the TIFF conversion. ownedOutput is set only for streams made here. Each road
 * ends by releasing that stream, so outputStream is null between conversions. setOutputFile forces
 * the name's extension from the flags, so the flags must be set before the name.
 */
#include "reports/core/Reprequest.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/render/PdfRenderer.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportlog.h"
#include "shell/Libshell.h"
#include "shell/Outputbuffer.h"

namespace qv::reports {

namespace {

// Replaces the last four characters by `ext` (or appends it when the fourth from the
// end is no "."); names of four characters or fewer stay as they are.
std::string forceExtension(const std::string& name, const char* ext) {
    // Example: "AB.TXT" becomes "AB.PDF"; "REPORT", with no dot fourth from the end, becomes
    // "REPORT.PDF"; "A.PD" stays as it is.
    if (name.size() <= 4) return name;
    if (name[name.size() - 4] == '.') return name.substr(0, name.size() - 4) + ext;
    return name + ext;
}

// The whole content of a stream from its first byte, whatever position it was left at.
std::vector<uint8_t> wholeStream(platform::Stream& stream) {
    // The buffer is sized from size() and then trimmed to what read returned, so a short read
    // leaves no trailing zeros; an empty stream is not read at all.
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.size()));
    stream.seek(0);
    size_t got = bytes.empty() ? 0 : stream.read(bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

// The ".PDF" rule on the file's own name, never on the folder part of the path.
std::string pdfPathOf(const std::string& path) {
    // Example: "/out/AB.TIF" has a name of six characters and becomes "/out/AB.PDF"; "/out/A.T"
    // has three and stays as it is.
    const size_t slash = path.find_last_of('/');
    const size_t nameSize = slash == std::string::npos ? path.size() : path.size() - slash - 1;
    return nameSize > 4 ? path.substr(0, path.size() - 4) + ".PDF" : path;
}

// Each renderPDF call gets a renderer that writes owner-only (0600) files and carries these fixed
// document info fields.
platform::PdfRenderer makePdfRenderer() {
    platform::PdfRenderer renderer;
    // Reports carry borrowers' names and numbers.
    renderer.fileMode = 0600;
    renderer.info.creator = "Vantrel QVReports";
    renderer.info.producer = "Vantrel Corporation";
    renderer.info.author = "Vantrel Corporation";
    return renderer;
}

} // namespace

RepRequest::RepRequest() : paperName(kDefaultPaperName) {}

// Frees any owned output stream still held; the page-stream slot is left alone because the request
// never owns it.
RepRequest::~RepRequest() {
    releaseOutputStream();
}

void RepRequest::fillFromDLLStrs(const std::string& reportType_, const std::string& title_,
                                 const std::string& fileName_, const std::string& reportData, bool pdf,
                                 bool tif) {
    outputPDF = pdf;
    outputTIF = tif;
    reportType = reportType_;
    title = title_;
    // setOutputFile reads outputTIF, which is why both flags are assigned above before the name.
    setOutputFile(fileName_);
    data.clear();
    data.add(reportData);
}

bool RepRequest::initFromRequest(const std::vector<std::string>& params, bool pdf, bool tif) {
    // Returns before any member changes, so a rejected request keeps its previous contents.
    if (params.size() < 3) return false;
    outputPDF = pdf;
    outputTIF = tif;
    title = params[0];
    setOutputFile(params[1]);
    data.clear();
    // Starts at 3 because index 2 is the printer name, which is not kept.
    for (size_t i = 3; i < params.size(); ++i)
        data.add(params[i]);
    return true;
}

bool RepRequest::setReportType(const std::string& text) {
    reportType = text;
    return true;
}

bool RepRequest::setTitle(const std::string& text) {
    title = text;
    return true;
}

bool RepRequest::setOutputFile(const std::string& text) {
    fileName = forceExtension(text, ".PDF");
    // Example with outputTIF on: "AB.TXT" goes to "AB.PDF" and then to "AB.TIF".
    if (outputTIF) fileName = forceExtension(fileName, ".TIF");
    return true;
}

bool RepRequest::setOutputPDF(bool on) {
    outputPDF = on;
    return true;
}

bool RepRequest::setOutputTIF(bool on) {
    outputTIF = on;
    return true;
}

bool RepRequest::setDeleteWorkFiles(bool on) {
    deleteWorkFiles = on;
    return true;
}

bool RepRequest::setPaperName(const std::string& text) {
    paperName = text;
    return true;
}

std::string RepRequest::firstDataItem() const {
    return data.items.empty() ? std::string() : data.items[0];
}

void RepRequest::saveToFile(const std::string& path) const {
    try {
        platform::FileStream file(path, platform::FileStream::Mode::Create, 0600);
        // An existing file keeps its mode on truncation: the dump carries report data.
        ::chmod(path.c_str(), 0600);
        const std::string crlf = "\r\n";
        for (const std::string* text : {&reportType, &title, &fileName})
            file.write(*text + crlf);
        for (const std::string& item : data.items)
            file.write(item + crlf);
    } catch (const std::exception&) {
        // The failure is only traced; the caller gets no exception and no result.
        qv::shell::traceLine("*** QVReports.DLL: Cannot create file " + path);
    }
}

void RepRequest::holdStream(platform::Stream* stream) {
    // Frees any owned stream first. The held page stream stays its maker's, so a later release
    // does not free it.
    releaseOutputStream();
    outputStream = stream;
}

void RepRequest::holdOwnStream(std::unique_ptr<platform::MemoryStream> stream) {
    // The previous stream is the caller's page stream or nothing: it is let go, not freed.
    ownedOutput.reset();
    // The raw pointer is taken before the move because get() on the moved-from pointer would be
    // null.
    outputStream = stream.get();
    ownedOutput = std::move(stream);
}

void RepRequest::releaseOutputStream() {
    ownedOutput.reset();
    outputStream = nullptr;
}

void RepRequest::renderPDF(platform::Stream* source, const std::string* pdfPath) {
    // In fillDLLBufFromStream this exception reaches the caller; in renderToFile it becomes
    // DocumentNotWritten.
    if (source == nullptr) throw std::invalid_argument("no page stream to render");
    platform::PdfRenderer renderer = makePdfRenderer();
    std::vector<uint8_t> pages = wholeStream(*source);
    // With a path, the PDF goes straight to that file and the held stream is not replaced. Without
    // one, it renders into a memory stream that the request then holds and owns.
    if (pdfPath) {
        renderer.renderToFile(pages.data(), pages.size(), *pdfPath);
        return;
    }
    auto pdf = std::make_unique<platform::MemoryStream>();
    renderer.render(pages.data(), pages.size(), *pdf);
    holdOwnStream(std::move(pdf));
}

int RepRequest::writeOutputRecord(char* buffer, size_t room, std::string_view name, const uint8_t* document,
                                  size_t documentLength) {
    const qv::shell::RecordResult r =
        qv::shell::writeRecord(buffer, room, name, document, documentLength, kMaxDocumentSize);
    if (r.nameCut)
        logException("* writeOutputRecord: file name over 99 bytes", platform::dataExcerpt(name), "");
    // The log lines that follow name only the first kMaxRecordName bytes.
    name = name.substr(0, kMaxRecordName);
    if (r.overRoom)
        logException("* writeOutputRecord: record does not fit the buffer",
                     "document length " + std::to_string(documentLength), std::string(name));
    if (r.length == 0)
        logException("* writeOutputRecord: no room for the record", "room " + std::to_string(room),
                     std::string(name));
    return static_cast<int>(r.length);
}

int RepRequest::fillDLLBufFromStream(char* buffer, platform::Stream* source, size_t room) {
    holdStream(source);
    // When both flags are on, TIFF is chosen and no PDF is made; the TIFF work name is fileName in
    // the library's folder.
    if (outputTIF) {
        try {
            processTIFStream(source, platform::dllFolder() + fileName);
        } catch (...) {
            // Failures are traced and swallowed; the check below then delivers an empty document.
            qv::shell::traceLine("*** QVReports.DLL: processTIFStream outer exception");
        }
        // A conversion that never made its stream leaves an empty document.
        if (!ownsOutputStream()) holdOwnStream(std::make_unique<platform::MemoryStream>());
    } else if (outputPDF) {
        try {
            renderPDF(source, nullptr);
        } catch (...) {
            // Drops the held stream before rethrowing, so no record is written and outputStream
            // ends null.
            releaseOutputStream();
            throw;
        }
    }

    std::vector<uint8_t> copied;
    const uint8_t* document = nullptr;
    size_t length = 0;
    // A memory stream is read in place, and any other stream is copied whole from byte 0. With
    // neither flag set, this is the page stream itself.
    if (auto* memory = dynamic_cast<platform::MemoryStream*>(outputStream)) {
        document = memory->data();
        length = memory->bytes().size();
    } else if (outputStream) {
        copied = wholeStream(*outputStream);
        document = copied.data();
        length = copied.size();
    }
    int count = writeOutputRecord(buffer, room, fileName, document, length);
    // Frees an owned PDF or TIFF stream and leaves outputStream null for the next conversion.
    releaseOutputStream();
    return count;
}

bool RepRequest::renderToFile(platform::Stream* source, const std::string& path) {
    try {
        if (outputPDF) {
            const std::string pdfPath = pdfPathOf(path);
            renderPDF(source, &pdfPath);
        }
        // The multi-page TIFF at `path` is the document this road delivers; the
        // conversion reports its failures by leaving no file.
        if (outputTIF) {
            processTIFStream(source, path, true);
            // processTIFStream never throws, so a missing document is the only sign of failure,
            // and it is turned into an exception here.
            if (!platform::fileExists(tifDocumentPath(path)))
                throw std::runtime_error("no TIFF document " + tifDocumentPath(path));
        }
    } catch (const std::exception& e) {
        releaseOutputStream();
        // Every failure, including a null source, leaves as DocumentNotWritten carrying the
        // original message.
        throw DocumentNotWritten(e.what());
    }
    // With neither flag set, nothing is rendered and the call returns true at once.
    releaseOutputStream();
    return true;
}

} // namespace qv::reports
