/*
 * Frames, parses and pre-scans requests of the service protocol. xqvFrameRequest writes the
 * operation code, parameter lines and data section through the wire writer, and xqvParseRequest
 * reads the same fields back in that order. xqvScanRequest walks the same layout through line
 * views that keep nothing, so the server can check that a frame is whole and count its parameters
 * before parsing it.
 */
#include "service/Xqvrequest.h"

#include <algorithm>

#include "service/Xqvwire.h"

XQVRequest::~XQVRequest() = default;

void XQVRequest::clear() {
    hasFileName = false;
    opCode.clear();
    params.clear();
    dataLength = 0;
    data.clear();
    fileName1.clear();
    fileName2.clear();
    localAddress.clear();
    bytesRead = 0;
    bytesWritten = 0;
}

std::string xqvFrameRequest(const XQVRequest& request) {
    XQVWireWriter out;
    out.line(request.opCode);
    out.lines(request.params.items);
    out.dataSection(request.dataLength, request.data, request.fileName1, request.fileName2);
    return out.take();
}

void xqvParseRequest(std::string_view bytes, XQVRequest& request) {
    // Cleared first, so fields the bytes never reach keep their defaults rather than an earlier
    // request's values.
    request.clear();
    XQVWireReader in(bytes);
    request.opCode = in.line(xqvOpCodeLimit);
    const int count = in.number(xqvNumberLimit);
    in.lines(count, request.params.items);
    request.dataLength = in.number(xqvNumberLimit);
    in.fileNames(request.dataLength, xqvFileNameLimit, request.fileName1, request.fileName2);
    in.data(request.dataLength, request.data);
}

XQVRequestShape xqvScanRequest(std::string_view bytes, size_t maxParams) {
    XQVRequestShape shape;
    XQVWireReader in(bytes);
    bool ended = false;
    in.lineView(xqvOpCodeLimit, ended);
    if (!ended) return shape;
    const int count = xqvNumber(in.lineView(xqvNumberLimit, ended));
    if (!ended) return shape;
    for (int i = 0; i < count; ++i) {
        // Checked before each line, so counting stops at maxParams + 1: with maxParams 2 and a
        // count of 5 the scan reads three lines and returns params 3.
        if (shape.params > maxParams) return shape;
        in.lineView(xqvNoLimit, ended);
        if (!ended) return shape;
        ++shape.params;
    }
    const int dataLength = xqvNumber(in.lineView(xqvNumberLimit, ended));
    if (!ended) return shape;
    // After a first file name, a second line comes only when more bytes remain than
    // the data length announces (the reader's rule).
    const bool named = !in.lineView(xqvFileNameLimit, ended).empty();
    if (!ended) return shape;
    // A negative data length counts as zero when deciding whether a second file-name line follows.
    if (named && in.remaining() > static_cast<size_t>(std::max(dataLength, 0))) {
        in.lineView(xqvFileNameLimit, ended);
        if (!ended) return shape;
    }
    shape.complete = true;
    return shape;
}
