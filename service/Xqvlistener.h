#pragma once
// XQVListener: the listening socket of a service. It accepts connections, logs every
// peer, closes at once those from addresses outside the allow-list and those beyond
// the connection cap, and runs one XQVServerThread per connection on its own thread.
// stop() closes the socket and joins every connection thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/TcpListener.h"
#include "service/Xqvserverthread.h"

class ServiceHost;

struct XQVListenerOptions {
    std::string address = "127.0.0.1"; // loopback unless a setting opens another address
    int port = 0;                      // 0: an ephemeral port (tests)
    // Peer addresses that may connect; empty: any peer that reaches the address.
    std::vector<std::string> allowedPeers;
    size_t maxConnections = 32;
    XQVServerLimits limits; // of each request
    std::string infoText;   // the answer to operation code "-2"
};

class XQVListener {
public:
    XQVListener(ServiceHost& host, XQVRequestProcessor processRequest);
    ~XQVListener();
    XQVListener(const XQVListener&) = delete;
    XQVListener& operator=(const XQVListener&) = delete;

    // Binds and listens; false with the reason when the address cannot be bound.
    bool open(const XQVListenerOptions& options, std::string* reason = nullptr);
    int port() const { return listener.port(); }

    // Accepts and serves connections until keepRunning() answers false or the host's
    // shutdown marker asks to stop; checked every pollMs.
    void run(const std::function<bool()>& keepRunning, unsigned pollMs = 100);
    // Accepts at most one connection within timeoutMs; true when one came.
    bool acceptOnce(unsigned timeoutMs);
    // Closes the socket, tells the connection threads to drop requests still being
    // read, and joins them.
    void stop();
    // Connection threads still running.
    size_t activeConnections();

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reap(bool all);
    bool peerAllowed(const std::string& host) const;

    ServiceHost& host;
    XQVRequestProcessor processRequest;
    XQVListenerOptions options;
    platform::TcpListener listener;
    std::list<Connection> connections;
    std::atomic<bool> stopping{false};
};
