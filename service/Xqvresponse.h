#pragma once
// One response of the service protocol: a signed result code (0 for success), text
// lines, and optionally data bytes and up to two file names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XQVResponse {
public:
    int resultCode = 0;
    std::vector<std::string> resultLines;
    std::string fileName1;
    std::string fileName2;
    int dataLength = 0; // bytes of data meant to go out; the writer never sends more than data holds
    std::string data;
    bool hasFileName = false;

    explicit XQVResponse(int resultCode = 0);
    ~XQVResponse();
    void clear();
    // The response log file: result code, line count, lines, data length, each
    // ended by CR LF, then the data bytes. 0 when written, 1 when the file cannot be
    // created or written.
    int saveToFile(const std::string& fileName) const;
};

// Result codes below this tell the client's reader that nothing after the
// line-count line is to be parsed.
inline constexpr int xqvLowestParsedCode = -19;

// The response as it goes on the wire.
std::string xqvFrameResponse(const XQVResponse& response);

// The client's reader: replaces the response by the one the bytes hold. When the
// result code is below -19 only the code is kept, and *restOffset (when given)
// receives the position where the unparsed rest begins. The message loop runs after
// each result line.
void xqvParseResponse(std::string_view bytes, XQVResponse& response, uint32_t* restOffset = nullptr);
