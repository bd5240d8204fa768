/*
 * Writes, frames and parses responses of the service protocol: saveToFile writes the log copy
 * without file names, xqvFrameResponse builds the wire bytes, and xqvParseResponse reads them
 * back, stopping after the line count for codes below xqvLowestParsedCode.
 */
#include "service/Xqvresponse.h"

#include <stdexcept>

#include "platform/vcl/Stream.h"
#include "service/Xqvwire.h"

XQVResponse::XQVResponse(int code) {
    // clear() resets every field first; the given code then replaces its 0.
    clear();
    resultCode = code;
}

XQVResponse::~XQVResponse() = default;

void XQVResponse::clear() {
    resultCode = 0;
    resultLines.clear();
    dataLength = 0;
    data.clear();
    fileName1.clear();
    fileName2.clear();
    hasFileName = false;
}

int XQVResponse::saveToFile(const std::string& fileName) const {
    XQVWireWriter out;
    out.number(resultCode);
    out.lines(resultLines);
    out.dataSection(dataLength, data);
    try {
        // The log holds whatever the service answered: readable by its owner only.
        platform::FileStream file(fileName, platform::FileStream::Mode::Create, 0600);
        file.write(out.bytes());
    } catch (const std::runtime_error&) {
        return 1;
    }
    return 0;
}

std::string xqvFrameResponse(const XQVResponse& response) {
    XQVWireWriter out;
    out.number(response.resultCode);
    out.lines(response.resultLines);
    out.dataSection(response.dataLength, response.data, response.fileName1, response.fileName2);
    return out.take();
}

void xqvParseResponse(std::string_view bytes, XQVResponse& response, uint32_t* restOffset) {
    response.clear();
    XQVWireReader in(bytes);
    response.resultCode = in.number();
    const int count = in.number();
    if (response.resultCode < xqvLowestParsedCode) {
        // The count just read is left unused here; the offset points just past the line-count
        // line.
        if (restOffset) *restOffset = static_cast<uint32_t>(in.position());
        return;
    }
    // The true argument asks the reader for the client's handling of result lines.
    in.lines(count, response.resultLines, true);
    response.dataLength = in.number();
    response.hasFileName =
        in.fileNames(response.dataLength, xqvNoLimit, response.fileName1, response.fileName2);
    in.data(response.dataLength, response.data);
}
