#include "service/Xqvsocket.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Messages.h"

namespace {

const char kNotActive[] = "The socket is not active (check IPAddr/Port)";
const char kNoReply[] = "Server did not respond: Zero bytes received";

// A millisecond tick count; differences are right across its wrap.
uint32_t ticks() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

int32_t asInt(size_t n) {
    return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
}

// A dialog of the client: title and detail on one log line, never waited for.
void dialog(const std::string& title, const std::string& detail) {
    platform::messageBox(title + " - " + detail);
}

} // namespace

XQVSocket::XQVSocket(const void* ownerWindow, std::string serverHost, int serverPort)
    : host(std::move(serverHost)), port(serverPort), owner(ownerWindow) {}

XQVSocket::~XQVSocket() = default;

std::unique_ptr<XQVResponse> xqvMakeRequest(XQVSocket& s, const XQVRequest& request) {
    auto response = std::make_unique<XQVResponse>(0);
    const uint32_t begun = ticks();
    // The time-out of the next wait: within the deadline, when there is one.
    auto waitLimit = [&]() -> uint32_t {
        if (s.cancel != nullptr && s.cancel->load()) return 0;
        if (s.deadline == 0) return s.timeout;
        const uint32_t used = ticks() - begun;
        return used >= s.deadline ? 0 : std::min(s.timeout, s.deadline - used);
    };
    // Every wait of the connection (connect, send, reply) ends soon after the flag is set.
    s.client.setStop(s.cancel);
    auto waitReply = [&]() { return s.client.waitReadable(waitLimit()); };
    if (waitLimit() == 0 || !s.client.connect(s.host, s.port, waitLimit())) {
        response->resultCode = -1;
        response->resultLines.emplace_back(kNotActive);
        return response;
    }
    // Connection and reply buffer go on every way out, an exception included.
    struct Done {
        XQVSocket& s;
        ~Done() {
            s.client.close();
            s.replyBuffer.reset();
        }
    } done{s};

    s.startTicks = ticks();
    std::string framed = xqvFrameRequest(request);
    s.bytesSent = 0;
    size_t sent = 0;
    while (sent < framed.size()) {
        const size_t piece = std::min(XQVSocket::sendPiece, framed.size() - sent);
        if (sent > 0) platform::processMessages();
        const auto r = s.client.sendAll(framed.data() + sent, piece, waitLimit());
        sent += r.sent;
        s.bytesSent = asInt(sent);
        if (r.error) {
            // A stream that failed stays failed: the rest cannot go out either.
            dialog(r.waited ? "xqvMakeRequest: Write exception (2nd attempt)"
                            : "xqvMakeRequest: Write exception",
                   r.errorText);
            break;
        }
        if (r.timedOut) break; // the server stopped taking bytes
    }
    if (s.bytesSent < 1) dialog("xqvMakeRequest: Write error", "Zero bytes written");
    std::string().swap(framed);

    s.replyBuffer = std::make_unique_for_overwrite<char[]>(s.replyBufferSize);
    s.bytesReceived = 0;
    size_t received = 0;
    bool cut = false;
    while (waitReply()) {
        if (received == s.replyBufferSize) {
            // Full: one more byte tells a longer reply from one that just fits.
            char probe;
            cut = s.client.receive(&probe, 1) > 0;
            break;
        }
        const size_t n =
            s.client.receive(s.replyBuffer.get() + received,
                             std::min<size_t>(XQVSocket::receivePiece, s.replyBufferSize - received));
        if (n < 1) break;
        platform::processMessages();
        received += n;
        s.bytesReceived = asInt(received);
    }
    if (cut)
        dialog("xqvMakeRequest: Reply cut",
               "longer than " + std::to_string(s.replyBufferSize) + " bytes; the rest is not read");

    if (received < 1) {
        response->resultCode = -1;
        response->resultLines.emplace_back(kNoReply);
    } else {
        xqvParseResponse(std::string_view(s.replyBuffer.get(), received), *response, &s.restOffset);
    }
    s.elapsedMsec = ticks() - s.startTicks;
    return response;
}
