/*
 * Reads, checks and answers one request per connection. receive() pulls bytes into receivedBytes,
 * growing it through makeRoom, which charges the shared XQVReadBudget for whatever exceeds
 * freeBytes; releaseBytes hands that charge back. ClientExecute then logs a dropped read, refuses
 * a busy, incomplete or over-long request, or parses it under the host's request lock, answers the
 * reserved codes itself and passes the rest to the dispatcher. writeResponse and answerRefused
 * frame and send the reply; the destructor returns any charge still held.
 */
#include "service/Xqvserverthread.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <new>
#include <utility>

#include "platform/vcl/Messages.h"
#include "service/ServiceHost.h"
#include "service/Xqvwire.h"
#include "xlib/Failuretext.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait, so that a stopping service is noticed soon.
constexpr unsigned kWaitSlice = 100;
// The receive buffer's first size.
constexpr size_t kFirstBuffer = size_t{64} << 10;

// Clamped to 0 below and to 0xFFFFFFFF above, so the unsigned arithmetic in receive() never starts
// from a negative or truncated count.
unsigned msSince(Clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    return ms < 0 ? 0u : static_cast<unsigned>(std::min<long long>(ms, 0xFFFFFFFFLL));
}

constexpr auto failureText = &currentFailureText;

} // namespace

bool XQVReadBudget::take(size_t n) {
    size_t held = held_.load();
    do {
        // The test uses limit_ - n rather than held + n so the sum cannot overflow; a failed
        // exchange reloads held and the test runs again, so concurrent takers never pass the limit
        // together. With limit 100 and held 70, take(40) fails since 70 > 60.
        if (n > limit_ || held > limit_ - n) return false;
    } while (!held_.compare_exchange_weak(held, held + n));
    return true;
}

XQVServerThread::XQVServerThread(platform::TcpConnection connection_, std::string peer_,
                                 std::string infoText_, ServiceHost& mainWindow_,
                                 XQVRequestProcessor processRequest_, XQVServerLimits limits_,
                                 const std::atomic<bool>* stopping_, XQVReadBudget* budget_)
    : infoText(std::move(infoText_)), mainWindow(mainWindow_), waitTimeout(limits_.waitTimeout),
      connection(std::move(connection_)), peer(std::move(peer_)), processRequest(std::move(processRequest_)),
      limits(limits_), stopping(stopping_), budget(budget_) {}

XQVServerThread::~XQVServerThread() {
    releaseBytes();
}

bool XQVServerThread::makeRoom(size_t n) {
    const size_t need = receivedBytes.size() + n;
    if (need <= receivedBytes.capacity()) return true;
    // Grown by doubling, as the string would, but the budget learns of it first.
    const size_t cap = std::max(
        std::min(std::max(receivedBytes.capacity() * 2, kFirstBuffer), limits.maxRequestBytes + 1), need);
    // Only the part above freeBytes is charged: with 1 MiB free, a 2 MiB buffer charges 1 MiB and
    // any buffer up to 1 MiB charges nothing.
    const size_t charge = budget != nullptr && cap > limits.freeBytes ? cap - limits.freeBytes : 0;
    if (charge > 0 && !budget->take(charge)) return false;
    try {
        receivedBytes.reserve(cap);
    } catch (const std::bad_alloc&) {
        // The new charge goes back when the allocation fails, so the budget holds only what live
        // buffers cost.
        if (charge > 0) budget->give(charge);
        return false;
    }
    // The old buffer is gone now; its share goes back.
    if (charged > 0) budget->give(charged);
    // charged is the share of the whole current buffer, not an increment.
    charged = charge;
    largest = std::max(largest, receivedBytes.capacity());
    return true;
}

void XQVServerThread::releaseBytes() {
    // Swapping with an empty string frees the storage itself, which clear() would keep.
    std::string().swap(receivedBytes);
    receivedCount = 0;
    // Nonzero only when makeRoom charged a budget, so a null budget is never touched here.
    if (charged > 0) budget->give(charged);
    charged = 0;
}

XQVServerThread::ReadEnd XQVServerThread::receive() {
    const Clock::time_point start = Clock::now();
    Clock::time_point lastByte = start;
    uint64_t total = 0; // every byte that came, kept or not
    char buf[8192];
    for (;;) {
        if (stopping != nullptr && stopping->load()) return ReadEnd::Stopped;
        const unsigned elapsed = msSince(start);
        if (elapsed >= limits.requestDeadline) return ReadEnd::Deadline;
        // With a 2000 ms grace and 1024 bytes a second, at 4000 ms fewer than 2048 bytes in all
        // ends the read as TooSlow.
        if (elapsed > limits.rateGrace &&
            total * 1000 < uint64_t{limits.minDataRate} * (elapsed - limits.rateGrace))
            return ReadEnd::TooSlow;
        // Silence is the client's only when nothing is pending: a pause of this thread
        // (waiting for memory, say) must not cut a request short.
        const unsigned silent = msSince(lastByte);
        // The smallest of the silence left, the deadline left and kWaitSlice, so stopping and the
        // deadline are checked again at least every 100 ms; 0 once the silence has already run
        // out. elapsed is below the deadline here, so the subtraction cannot wrap.
        const unsigned wait =
            silent >= waitTimeout
                ? 0
                : std::min({waitTimeout - silent, limits.requestDeadline - elapsed, kWaitSlice});
        if (!connection.waitReadable(wait)) {
            // Ends the read only when the silence has really lasted waitTimeout; otherwise the
            // loop checks again.
            if (msSince(lastByte) >= waitTimeout) return ReadEnd::Silence;
            continue;
        }
        // One byte past the cap tells a request that is too large.
        const size_t room = busy ? sizeof buf : limits.maxRequestBytes + 1 - receivedBytes.size();
        const size_t n = connection.receive(buf, std::min(sizeof buf, room));
        // A receive of 0 bytes is taken as the client closing its side.
        if (n == 0) return ReadEnd::Closed;
        total += n;
        lastByte = Clock::now();
        if (!busy && !makeRoom(n)) {
            // No memory to keep it in: the rest is read and dropped, and the request refused.
            busy = true;
            releaseBytes();
        }
        if (!busy) {
            receivedBytes.append(buf, n);
            receivedCount = static_cast<int32_t>(std::min<size_t>(receivedBytes.size(), INT32_MAX));
            if (receivedBytes.size() > limits.maxRequestBytes) return ReadEnd::TooLarge;
        }
        // Pending messages are processed after each chunk, kept or dropped.
        platform::processMessages();
    }
}

std::string XQVServerThread::refusal() const {
    const size_t bytes = static_cast<size_t>(receivedCount);
    // With the defaults, 1600 bytes allow 1024 + 1600 / 16 = 1124 parameters.
    const size_t maxParams =
        limits.paramsFree + (limits.bytesPerParam > 0 ? bytes / limits.bytesPerParam : 0);
    const XQVRequestShape shape = xqvScanRequest(std::string_view(receivedBytes).substr(0, bytes), maxParams);
    if (shape.params > maxParams)
        return "Request refused: more than " + std::to_string(maxParams) + " parameters in " +
               std::to_string(bytes) + " bytes";
    if (!shape.complete)
        return "Request incomplete: its parameters, data length and file-name section did not all arrive";
    return {};
}

void XQVServerThread::refuse(const std::string& why) {
    mainWindow.app().logError(why + ": " + peer);
    answerRefused(connection, why, limits.writeTimeout);
}

void XQVServerThread::answerRefused(platform::TcpConnection& stream, const std::string& why,
                                    unsigned timeoutMs) {
    XQVRequest none;
    XQVResponse response(kRefused);
    response.resultLines.push_back(why);
    writeResponse(none, response, stream, timeoutMs);
}

void XQVServerThread::ClientExecute() {
    XAppObj& app = mainWindow.app();
    try {
        // A throwing receive() leaves this at Closed, so the switch handles the bytes as from a
        // client that closed.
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
        case ReadEnd::TooSlow:
            app.logError("Request dropped, slower than " + std::to_string(limits.minDataRate) +
                         " bytes a second: " + peer);
            break;
        case ReadEnd::TooLarge:
            app.logError("Request dropped, larger than " + std::to_string(limits.maxRequestBytes) +
                         " bytes: " + peer);
            break;
        // A stopping service drops the request with no log line and no reply.
        case ReadEnd::Stopped:
            break;
        case ReadEnd::Silence:
        case ReadEnd::Closed:
            // Tested before the bytes, since releaseBytes emptied them when the budget ran out.
            if (busy) {
                refuse("Server busy: requests being read hold too much memory; try again later");
                break;
            }
            // Nothing received: the connection closes with no reply.
            if (receivedCount == 0) break;
            if (const std::string why = refusal(); !why.empty()) {
                refuse(why);
                break;
            }
            // A Shutdown must not wait behind a print in progress: that print ends first.
            if (XQVWireReader(receivedBytes).line(xqvOpCodeLimit) == "Shutdown") mainWindow.requestStop();
            {
                // Held until writeResponse returns, so a slow reader of a reply delays the next
                // request by up to writeTimeout.
                std::lock_guard<std::mutex> lock(mainWindow.requestLock());
                std::unique_ptr<XQVRequest> request = parseReqBytesToReqObj();
                releaseBytes(); // the request holds its own copy now
                std::unique_ptr<XQVResponse> response;
                // The reserved codes "-1" and "-2" never reach processRequest.
                if (request->opCode == "-1") {
                    response = std::make_unique<XQVResponse>(0);
                } else if (request->opCode == "-2") {
                    response = std::make_unique<XQVResponse>(0);
                    response->resultLines.push_back(infoText);
                } else {
                    response = processRequest(*request);
                }
                // A null response writes nothing; the connection then closes with no reply.
                if (response) writeResponse(*request, *response, connection, limits.writeTimeout);
            }
            break;
        }
    } catch (...) {
        // Logging is guarded too, so no exception leaves the thread.
        try {
            app.logError("Request not answered (" + peer + "): " + failureText());
        } catch (...) {
        }
    }
    // Reached on every path, after an exception too, so the connection always closes and the
    // budget share always goes back.
    connection.close();
    releaseBytes();
    // The allocator keeps what a large request freed; hand it back to the system.
    if (largest >= limits.freeBytes) ::malloc_trim(0);
}

std::unique_ptr<XQVRequest> XQVServerThread::parseReqBytesToReqObj() const {
    auto request = std::make_unique<XQVRequest>();
    // Only the first receivedCount bytes are parsed; that is the whole buffer unless it passed
    // INT32_MAX.
    xqvParseRequest(std::string_view(receivedBytes).substr(0, static_cast<size_t>(receivedCount)), *request);
    return request;
}

bool XQVServerThread::writeResponse(XQVRequest& request, const XQVResponse& response,
                                    platform::TcpConnection& stream, unsigned timeoutMs) {
    const std::string framed = xqvFrameResponse(response);
    const platform::TcpConnection::SendResult r = stream.sendAll(framed.data(), framed.size(), timeoutMs);
    // Counts what went out even when sendAll stops short, clamped to 32 bits.
    request.bytesWritten = static_cast<uint32_t>(std::min<size_t>(r.sent, UINT32_MAX));
    if (response.fileName1.empty()) request.hasFileName = false;
    // False on a partial send; ClientExecute and answerRefused ignore the result.
    return r.sent >= framed.size();
}
