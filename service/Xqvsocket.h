#pragma once
// The blocking client of the service protocol: the server's address, port and
// time-out, and the figures of the last request. xqvMakeRequest sends one request
// over it and returns the server's response.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/TcpConnection.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"

class XQVSocket {
public:
    static constexpr uint32_t defaultTimeout = 5000;     // milliseconds
    static constexpr uint32_t replyBufferBytes = 600000; // a longer reply is cut here
    static constexpr size_t sendPiece = 8000;            // request bytes per write
    static constexpr size_t receivePiece = 512;          // reply bytes per read

    // The owner (the old service's main window) is kept, untyped, for the service code; the client
    // itself needs none.
    XQVSocket(const void* owner, std::string host, int port);
    ~XQVSocket();
    XQVSocket(const XQVSocket&) = delete;
    XQVSocket& operator=(const XQVSocket&) = delete;

    void setTimeout(uint32_t milliseconds) { timeout = milliseconds; }
    // A bound on the whole exchange in milliseconds (0: none; the time-out still bounds
    // each wait), and a flag that ends the exchange within 0.1 s of being set, in the
    // connect, the send or the wait for the reply: a request must not outlast the service.
    void setDeadline(uint32_t milliseconds) { deadline = milliseconds; }
    void setCancel(const std::atomic<bool>* flag) { cancel = flag; }
    int getBytesSent() const { return bytesSent; }
    int getBytesReceived() const { return bytesReceived; }
    uint32_t getElapsedMsec() const { return elapsedMsec; }

private:
    friend std::unique_ptr<XQVResponse> xqvMakeRequest(XQVSocket& socket, const XQVRequest& request);

    int32_t bytesSent = 0;
    uint32_t replyBufferSize = replyBufferBytes;
    std::unique_ptr<char[]> replyBuffer; // only while a request is under way
    uint32_t startTicks = 0;
    uint32_t elapsedMsec = 0;
    int32_t bytesReceived = 0;
    uint32_t restOffset = 0; // where the unparsed rest of a reply below -19 began
    std::string host;
    int port = 0;
    platform::TcpConnection client;
    uint32_t timeout = defaultTimeout;
    uint32_t deadline = 0;
    const std::atomic<bool>* cancel = nullptr;
    [[maybe_unused]] const void* owner = nullptr;
};

// Sends the request and returns the server's response, never null. No connection
// gives result code -1 with "The socket is not active (check IPAddr/Port)", a server
// that sends nothing within the time-out -1 with "Server did not respond: Zero bytes
// received". Write failures become log lines (standard error and the message sink).
// Only an unexpected socket failure throws platform::SocketError.
std::unique_ptr<XQVResponse> xqvMakeRequest(XQVSocket& socket, const XQVRequest& request);
