#pragma once
// XQVServerThread: serves one accepted connection of a service. It reads one request
// (the request ends when the client falls silent for waitTimeout ms or closes its
// side), answers the reserved operation codes "-1" (ping) and "-2" (information) itself,
// hands every other request to the service's dispatcher, writes the response back in
// one piece and closes the connection.
//
// The request is read in full before the host's request lock is taken, so a slow or
// stuck client never holds up the others; the lock covers parsing, dispatching and
// answering, so requests are still served one at a time. A request that takes longer
// than the deadline, arrives slower than the minimum rate, or grows beyond the size cap
// is dropped without a reply. A request that ends before its frame is whole, carries
// more parameters than its bytes allow, or finds the shared read budget spent is
// refused: result code kRefused and one line saying why.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/TcpConnection.h"
#include "service/Xqvrequest.h"
#include "service/Xqvresponse.h"

class ServiceHost;

struct XQVServerLimits {
    // ms of silence that end a request: well below the clients' own reply time-out
    // (5000 ms by default), or they would give up before the answer comes.
    unsigned waitTimeout = 500;
    unsigned requestDeadline = 60000; // ms for reading a whole request
    size_t maxRequestBytes = size_t{64} << 20;
    unsigned writeTimeout = 10000; // ms the reply may take to go out
    // After rateGrace ms a request must have come at minDataRate bytes a second or
    // more (counted from the end of the grace), else it is dropped: a client that
    // trickles bytes would hold its slot until the deadline.
    unsigned rateGrace = 2000;
    size_t minDataRate = 1024;
    // Parameters a request may carry: paramsFree, and one more per bytesPerParam of
    // the request. Each parameter costs a text of its own, so a request of empty lines
    // would otherwise take many times its size.
    size_t paramsFree = 1024;
    size_t bytesPerParam = 16;
    // Bytes a request holds without drawing on the shared read budget, so small
    // requests are read however much large ones hold.
    size_t freeBytes = size_t{1} << 20;
};

// The bytes that all requests still being read may hold beyond their free bytes.
class XQVReadBudget {
public:
    explicit XQVReadBudget(size_t limit) : limit_(limit) {}
    // False, taking nothing, when n more bytes would pass the limit.
    bool take(size_t n);
    void give(size_t n) { held_.fetch_sub(n); }
    size_t held() const { return held_.load(); }
    size_t limit() const { return limit_; }

private:
    const size_t limit_;
    std::atomic<size_t> held_{0};
};

// The service's operation dispatcher: never returns null.
using XQVRequestProcessor = std::function<std::unique_ptr<XQVResponse>(XQVRequest&)>;

class XQVServerThread {
public:
    // The result code of a request refused before it reaches the dispatcher.
    static constexpr int kRefused = 11;

    enum class ReadEnd {
        Silence,  // the client fell silent for waitTimeout ms
        Closed,   // the client closed its side (or the connection failed)
        Deadline, // the request took longer than requestDeadline
        TooSlow,  // the request came slower than minDataRate
        TooLarge, // more than maxRequestBytes
        Stopped   // the service is stopping
    };

    // peer: the client's address, for log lines. stopping (may be null): set when the
    // service stops; a request still being read is then dropped. budget (may be null:
    // no shared bound): what requests being read hold beyond their free bytes.
    XQVServerThread(platform::TcpConnection connection, std::string peer, std::string infoText,
                    ServiceHost& mainWindow, XQVRequestProcessor processRequest, XQVServerLimits limits,
                    const std::atomic<bool>* stopping = nullptr, XQVReadBudget* budget = nullptr);
    ~XQVServerThread();
    XQVServerThread(const XQVServerThread&) = delete;
    XQVServerThread& operator=(const XQVServerThread&) = delete;

    // Serves the connection once and closes it. Nothing escapes: a failure is a log
    // line and the connection ends without a reply.
    void ClientExecute();

    // The request the received bytes hold, read by the server's rules.
    std::unique_ptr<XQVRequest> parseReqBytesToReqObj() const;

    // Frames the response and sends it; sets the request's bytesWritten (and clears its
    // hasFileName when the response names no file). True when all of it went out.
    static bool writeResponse(XQVRequest& request, const XQVResponse& response,
                              platform::TcpConnection& stream, unsigned timeoutMs);
    // Answers a request, or a connection, that is not served: result code kRefused and
    // the one line `why`.
    static void answerRefused(platform::TcpConnection& stream, const std::string& why, unsigned timeoutMs);

private:
    ReadEnd receive();
    // Room for n more bytes; false when the shared budget cannot give it.
    bool makeRoom(size_t n);
    // Lets the received bytes go, and their share of the budget.
    void releaseBytes();
    // Why the received request is refused before dispatching; empty when it is not.
    std::string refusal() const;
    void refuse(const std::string& why);

    std::string receivedBytes;
    int32_t receivedCount = 0;
    std::string infoText;
    ServiceHost& mainWindow;
    unsigned waitTimeout;
    platform::TcpConnection connection;
    std::string peer;
    XQVRequestProcessor processRequest;
    XQVServerLimits limits;
    const std::atomic<bool>* stopping;
    XQVReadBudget* budget;
    size_t charged = 0; // of the budget, for the buffer held now
    bool busy = false;  // the budget was spent: the rest of the request is read and dropped
    size_t largest = 0; // the buffer's largest size, to give memory back after a large request
};
