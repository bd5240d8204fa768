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
// than the deadline, or grows beyond the size cap, is dropped without a reply.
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
};

// The service's operation dispatcher: never returns null.
using XQVRequestProcessor = std::function<std::unique_ptr<XQVResponse>(XQVRequest&)>;

class XQVServerThread {
public:
    enum class ReadEnd {
        Silence,  // the client fell silent for waitTimeout ms
        Closed,   // the client closed its side (or the connection failed)
        Deadline, // the request took longer than requestDeadline
        TooLarge, // more than maxRequestBytes
        Stopped   // the service is stopping
    };

    // peer: the client's address, for log lines. stopping (may be null): set when the
    // service stops; a request still being read is then dropped.
    XQVServerThread(platform::TcpConnection connection, std::string peer, std::string infoText,
                    ServiceHost& mainWindow, XQVRequestProcessor processRequest, XQVServerLimits limits,
                    const std::atomic<bool>* stopping = nullptr);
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

private:
    ReadEnd receive();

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
};
