#pragma once
// XQVListener: the listening socket of a service. It accepts connections, logs every
// peer, closes at once those from addresses outside the allow-list, and runs one
// XQVServerThread per connection on its own thread. A connection beyond the connection
// cap or the cap of one peer address waits, unread, until a slot is free; a free slot
// goes to the address with the fewest connections being served, so the queue of one
// address holds up no other address. Only past a bound on waiting connections is one
// answered busy and closed. The connection threads share one read budget. stop() closes
// the socket and every waiting connection and joins every connection thread.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/PeerAddress.h"
#include "platform/net/TcpListener.h"
#include "service/Xqvserverthread.h"

class ServiceHost;

struct XQVListenerOptions {
    std::string address = "127.0.0.1"; // loopback unless a setting opens another address
    int port = 0;                      // 0: an ephemeral port (tests)
    // Peer addresses that may connect; empty: any peer that reaches the address.
    std::vector<std::string> allowedPeers;
    size_t maxConnections = 32;
    // Connections one peer address may have served at once, so that one peer cannot
    // take every slot: the others stay free for other addresses.
    size_t maxConnectionsPerPeer = 16;
    // Connections beyond either cap wait and are served as slots free up, those of one
    // address in the order they came: the main client sends its requests in bursts from
    // one address. Past this many waiting (each holds a descriptor and no thread), a
    // connection is answered busy (result code 11) and closed.
    size_t maxWaiting = 512;
    // Bytes all requests still being read may hold beyond each one's free bytes
    // (XQVServerLimits::freeBytes); a large request past it is refused as busy.
    size_t readBudget = size_t{256} << 20;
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
    // Connections waiting for a slot.
    size_t waitingConnections() const { return waiting.size(); }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::string peerHost;
    };
    struct Waiting {
        platform::TcpConnection connection;
        platform::PeerAddress peer;
    };
    void reap(bool all);
    bool peerAllowed(const std::string& host) const;
    // Whether a connection of the peer may be served now, under both caps.
    bool fits(const std::string& peerHost) const;
    // Fills the free slots from the waiting connections: each goes to the oldest
    // connection of the address that has the fewest being served (below its cap), so
    // an address that has none served is next, however many others have queued.
    void startWaiting();
    void start(platform::TcpConnection connection, const platform::PeerAddress& peer);

    ServiceHost& host;
    XQVRequestProcessor processRequest;
    XQVListenerOptions options;
    platform::TcpListener listener;
    std::list<Connection> connections;
    std::deque<Waiting> waiting;
    std::atomic<bool> stopping{false};
    std::unique_ptr<XQVReadBudget> budget;
};
