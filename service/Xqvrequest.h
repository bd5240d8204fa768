#pragma once
// One request of the service protocol: an operation code, text parameters, and
// optionally a block of data bytes and up to two file names. docs/service-protocol.md
// gives the byte layout.
#include <cstdint>
#include <string>
#include <string_view>

#include "xlib/Xvector.h"

class XQVRequest {
public:
    bool hasFileName = false;
    std::string opCode;
    XVector params;
    int dataLength = 0; // bytes of data meant to go out; the writer never sends more than data holds
    std::string fileName1;
    std::string fileName2;
    std::string data;
    std::string localAddress;
    uint32_t bytesRead = 0;
    uint32_t bytesWritten = 0;

    XQVRequest() { clear(); }
    ~XQVRequest();
    void clear();
};

// The request as it goes on the wire.
std::string xqvFrameRequest(const XQVRequest& request);

// The server's reader: replaces the request by the one the bytes hold, with the line
// limits of the server (operation code 200, counts 20, file names 80 characters).
void xqvParseRequest(std::string_view bytes, XQVRequest& request);

// What the server learns of received bytes before it reads them as a request: whether
// they hold a whole frame up to the data bytes (the operation code, the parameter
// count, every parameter it announces, the data length and the file-name section, each
// ended), and how many parameter lines they carry. Nothing is kept, so a hostile count
// costs no memory; counting stops once past maxParams.
struct XQVRequestShape {
    bool complete = false;
    size_t params = 0; // up to maxParams + 1
};
XQVRequestShape xqvScanRequest(std::string_view bytes, size_t maxParams);
