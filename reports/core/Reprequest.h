#pragma once
// RepRequest: one print request of the reports library (report type, title, output
// file name, output flags, report data) and the conversion of a rendered page stream
// into the output record or into report files.
//
// Output record (shell/Outputbuffer.h), written from the first byte of the buffer it is given:
//   2 ASCII digits: name length | name | 8 ASCII digits: document length | document
// A document over kMaxDocumentSize bytes is replaced by the three bytes "Err".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Stream.h"
#include "shell/Outputbuffer.h"
#include "xlib/Xvector.h"

namespace qv::reports {

// The print-to-file road could not leave its document in place (nothing partial is kept).
class DocumentNotWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RepRequest {
public:
    // The library's output buffer.
    static constexpr size_t kDllBufSize = 8000001;
    // The largest document a record carries; a longer one becomes "Err".
    static constexpr size_t kMaxDocumentSize = 7999900;
    // The largest name the two-digit length field can tell.
    static constexpr size_t kMaxRecordName = qv::shell::kMaxRecordName;

    RepRequest();
    ~RepRequest();
    RepRequest(const RepRequest&) = delete;
    RepRequest& operator=(const RepRequest&) = delete;

    // Sets the flags first, then type and title, then the file name (so its extension
    // follows the new flags); the report data becomes the only data item.
    void fillFromDLLStrs(const std::string& reportType, const std::string& title, const std::string& fileName,
                         const std::string& reportData, bool pdf, bool tif);
    // Fills the request from a service request's parameters: 0 the title, 1 the output
    // file name, 2 the printer name (not kept here), 3 and later the report data items.
    // False, with nothing changed, when there are fewer than three.
    bool initFromRequest(const std::vector<std::string>& params, bool pdf, bool tif);

    // The folder the print-to-file entries write into, decided once by whoever took the
    // request (the service operation, or the file export from its report service); none
    // on the library roads, where nothing is written.
    const std::optional<std::string>& getOutputFolder() const { return outputFolder; }
    void setOutputFolder(std::string folder) { outputFolder = std::move(folder); }

    std::string getReportType() const { return reportType; }
    bool setReportType(const std::string& text);
    std::string getTitle() const { return title; }
    bool setTitle(const std::string& text);
    std::string getFileName() const { return fileName; }
    // Stores the name and forces its extension: ".PDF", or ".TIF" when outputTIF is on
    // (a name of four characters or fewer stays as it is).
    bool setOutputFile(const std::string& text);
    bool getOutputPDF() const { return outputPDF; }
    bool setOutputPDF(bool on); // leaves fileName alone
    bool getOutputTIF() const { return outputTIF; }
    bool setOutputTIF(bool on); // leaves fileName alone
    bool getDeleteWorkFiles() const { return deleteWorkFiles; }
    bool setDeleteWorkFiles(bool on);
    std::string getPaperName() const { return paperName; }
    bool setPaperName(const std::string& text);

    // The report data items; the library entries put the whole report data text in as item 0.
    XVector& getData() { return data; }
    const XVector& getData() const { return data; }
    // Item 0, or the empty text when the list is empty.
    std::string firstDataItem() const;

    // Slot for the page stream a report's print-to-file entry draws into; the report
    // class makes, frees and clears it, the request never owns it.
    platform::MemoryStream* getPageStream() const { return pageStream; }
    void setPageStream(platform::MemoryStream* stream) { pageStream = stream; }

    // Writes type, title, file name and every data item, each followed by CR LF, to a
    // new file (mode 0600). A file that cannot be created gives one line on standard
    // output and nothing else.
    void saveToFile(const std::string& path) const;

    // Converts the page stream into the document the flags ask for and writes it as one
    // output record at `buffer`, within `room` bytes. Returns the record's byte count.
    // A name over kMaxRecordName bytes, or a record that would not fit, gives the "Err"
    // record instead when that fits, otherwise no record (0) and a log line.
    // A PDF rendering failure passes to the caller; no record is written then.
    int fillDLLBufFromStream(char* buffer, platform::Stream* pageStream, size_t room = kDllBufSize);

    // Converts the page stream into a PDF and/or a TIFF in the folder of `path`: the PDF
    // under the file's own name with ".PDF" in place of its last four characters (a name
    // of four characters or fewer stays as it is), the TIFF at `path`. Both files are the
    // owner's alone (0600). True, or DocumentNotWritten when a document is not in place
    // (a partial file is removed).
    bool renderToFile(platform::Stream* pageStream, const std::string& path);

    // TIFF road (Reprequesttif.cpp, docs/tiff-road.md). Renders the page stream's pages
    // in memory, takes up the credit-bureau bitmaps waiting under the work name's base,
    // and leaves the multi-page Group 4 TIFF in a memory stream the request owns
    // (holdOwnStream), or an empty one when the conversion failed. Never throws. With
    // keepDocument the multi-page file is also written at its name (the print-to-file
    // road's output) whatever getDeleteWorkFiles says.
    void processTIFStream(platform::Stream* pageStream, const std::string& workName,
                          bool keepDocument = false);
    // Renders the credit-bureau pages to B + "CB" + k + ".BMP" for the next TIFF
    // conversion of this request (work name "./dll/" + fileName).
    void createCBRepBMPs(platform::Stream* pageStream);
    // Removes the credit-bureau bitmaps this request left waiting, for a print that never
    // reached its TIFF conversion (or converted under another base).
    void removeCBRepBMPs();
    // Where processTIFStream leaves the multi-page document of a work name.
    static std::string tifDocumentPath(const std::string& workName);

    // Writes one output record of the given name and document at `buffer` within `room`
    // bytes, with the rules of fillDLLBufFromStream; returns its byte count (0 when no
    // record fits). For reports that append a further record behind the first.
    static int writeOutputRecord(char* buffer, size_t room, std::string_view name, const uint8_t* document,
                                 size_t documentLength);

    // The stream held during a conversion (nullptr between conversions).
    platform::Stream* getOutputStream() const { return outputStream; }
    // True while outputStream is a stream the request made itself.
    bool ownsOutputStream() const { return ownedOutput != nullptr; }

private:
    // Holds a stream that stays its maker's (a page stream handed in).
    void holdStream(platform::Stream* stream);
    // Holds a stream the request made; it frees that one when it lets go.
    void holdOwnStream(std::unique_ptr<platform::MemoryStream> stream);
    // Frees an owned stream and clears outputStream.
    void releaseOutputStream();
    void renderPDF(platform::Stream* pageStream, const std::string* pdfPath);

    std::string reportType;
    std::string title;
    std::string fileName;
    platform::Stream* outputStream = nullptr;
    std::unique_ptr<platform::Stream> ownedOutput; // set exactly when outputStream was made here
    std::string paperName;
    bool outputPDF = true;
    bool outputTIF = false;
    bool deleteWorkFiles = true;
    XVector data;
    platform::MemoryStream* pageStream = nullptr;
    std::optional<std::string> outputFolder;
};

} // namespace qv::reports
