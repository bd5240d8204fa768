#include "service/Xqvserverthread.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/vcl/Messages.h"
#include "service/ServiceHost.h"
#include "service/Xqvwire.h"
#include "xlib/Failuretext.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait, so that a stopping service is noticed soon.
constexpr unsigned kWaitSlice = 100;

unsigned msSince(Clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    return ms < 0 ? 0u : static_cast<unsigned>(std::min<long long>(ms, 0xFFFFFFFFLL));
}

constexpr auto failureText = &currentFailureText;

} // namespace

XQVServerThread::XQVServerThread(platform::TcpConnection connection_, std::string peer_,
                                 std::string infoText_, ServiceHost& mainWindow_,
                                 XQVRequestProcessor processRequest_, XQVServerLimits limits_,
                                 const std::atomic<bool>* stopping_)
    : infoText(std::move(infoText_)), mainWindow(mainWindow_), waitTimeout(limits_.waitTimeout),
      connection(std::move(connection_)), peer(std::move(peer_)), processRequest(std::move(processRequest_)),
      limits(limits_), stopping(stopping_) {}

XQVServerThread::~XQVServerThread() = default;

XQVServerThread::ReadEnd XQVServerThread::receive() {
    const Clock::time_point start = Clock::now();
    Clock::time_point lastByte = start;
    char buf[8192];
    for (;;) {
        if (stopping != nullptr && stopping->load()) return ReadEnd::Stopped;
        const unsigned elapsed = msSince(start);
        if (elapsed >= limits.requestDeadline) return ReadEnd::Deadline;
        const unsigned silent = msSince(lastByte);
        if (silent >= waitTimeout) return ReadEnd::Silence;
        const unsigned wait = std::min({waitTimeout - silent, limits.requestDeadline - elapsed, kWaitSlice});
        if (!connection.waitReadable(wait)) continue;
        // One byte past the cap tells a request that is too large.
        const size_t room = limits.maxRequestBytes + 1 - receivedBytes.size();
        const size_t n = connection.receive(buf, std::min(sizeof buf, room));
        if (n == 0) return ReadEnd::Closed;
        receivedBytes.append(buf, n);
        receivedCount = static_cast<int32_t>(std::min<size_t>(receivedBytes.size(), INT32_MAX));
        if (receivedBytes.size() > limits.maxRequestBytes) return ReadEnd::TooLarge;
        lastByte = Clock::now();
        platform::processMessages();
    }
}

void XQVServerThread::ClientExecute() {
    XAppObj& app = mainWindow.app();
    try {
        ReadEnd end = ReadEnd::Closed;
        try {
            end = receive();
        } catch (...) {
            // A failing connection ends the reading; what came so far is answered.
            app.logError("Receive failed (" + peer + "): " + failureText());
        }
        switch (end) {
        case ReadEnd::Deadline:
            app.logError("Request dropped, not complete within " + std::to_string(limits.requestDeadline) +
                         " ms: " + peer);
            break;
        case ReadEnd::TooLarge:
            app.logError("Request dropped, larger than " + std::to_string(limits.maxRequestBytes) +
                         " bytes: " + peer);
            break;
        case ReadEnd::Stopped:
            break;
        case ReadEnd::Silence:
        case ReadEnd::Closed:
            if (receivedCount == 0) break;
            // A Shutdown must not wait behind a print in progress: that print ends first.
            if (XQVWireReader(receivedBytes).line(xqvOpCodeLimit) == "Shutdown") mainWindow.requestStop();
            {
                std::lock_guard<std::mutex> lock(mainWindow.requestLock());
                std::unique_ptr<XQVRequest> request = parseReqBytesToReqObj();
                std::unique_ptr<XQVResponse> response;
                if (request->opCode == "-1") {
                    response = std::make_unique<XQVResponse>(0);
                } else if (request->opCode == "-2") {
                    response = std::make_unique<XQVResponse>(0);
                    response->resultLines.push_back(infoText);
                } else {
                    response = processRequest(*request);
                }
                if (response) writeResponse(*request, *response, connection, limits.writeTimeout);
            }
            break;
        }
    } catch (...) {
        try {
            app.logError("Request not answered (" + peer + "): " + failureText());
        } catch (...) {
        }
    }
    connection.close();
    receivedBytes.clear();
    receivedBytes.shrink_to_fit();
}

std::unique_ptr<XQVRequest> XQVServerThread::parseReqBytesToReqObj() const {
    auto request = std::make_unique<XQVRequest>();
    xqvParseRequest(std::string_view(receivedBytes).substr(0, static_cast<size_t>(receivedCount)), *request);
    return request;
}

bool XQVServerThread::writeResponse(XQVRequest& request, const XQVResponse& response,
                                    platform::TcpConnection& stream, unsigned timeoutMs) {
    const std::string framed = xqvFrameResponse(response);
    const platform::TcpConnection::SendResult r = stream.sendAll(framed.data(), framed.size(), timeoutMs);
    request.bytesWritten = static_cast<uint32_t>(std::min<size_t>(r.sent, UINT32_MAX));
    if (response.fileName1.empty()) request.hasFileName = false;
    return r.sent >= framed.size();
}
