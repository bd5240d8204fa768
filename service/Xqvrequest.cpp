#include "service/Xqvrequest.h"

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
    request.clear();
    XQVWireReader in(bytes);
    request.opCode = in.line(xqvOpCodeLimit);
    const int count = in.number(xqvNumberLimit);
    in.lines(count, request.params.items);
    request.dataLength = in.number(xqvNumberLimit);
    in.fileNames(request.dataLength, xqvFileNameLimit, request.fileName1, request.fileName2);
    in.data(request.dataLength, request.data);
}
