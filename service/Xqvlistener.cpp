#include "service/Xqvlistener.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/net/PeerAddress.h"
#include "service/ServiceHost.h"

XQVListener::XQVListener(ServiceHost& host_, XQVRequestProcessor processRequest_)
    : host(host_), processRequest(std::move(processRequest_)),
      budget(std::make_unique<XQVReadBudget>(options.readBudget)) {}

XQVListener::~XQVListener() {
    stop();
}

bool XQVListener::open(const XQVListenerOptions& options_, std::string* reason) {
    options = options_;
    stopping = false;
    // Threads of an earlier opening may still read against the old budget.
    reap(false);
    if (connections.empty()) budget = std::make_unique<XQVReadBudget>(options.readBudget);
    return listener.listen(options.address, options.port, reason);
}

bool XQVListener::peerAllowed(const std::string& peerHost) const {
    if (options.allowedPeers.empty()) return true;
    return std::find(options.allowedPeers.begin(), options.allowedPeers.end(), peerHost) !=
           options.allowedPeers.end();
}

void XQVListener::reap(bool all) {
    for (auto it = connections.begin(); it != connections.end();) {
        if (all || it->done->load()) {
            if (it->thread.joinable()) it->thread.join();
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

size_t XQVListener::activeConnections() {
    reap(false);
    return connections.size();
}

bool XQVListener::acceptOnce(unsigned timeoutMs) {
    std::optional<platform::TcpConnection> conn;
    try {
        conn = listener.accept(timeoutMs);
    } catch (const platform::SocketError& e) {
        // No descriptors left and the like: log, wait a moment, and go on serving.
        host.app().logError(std::string("Accept failed: ") + e.what());
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    if (!conn) return false;
    XAppObj& app = host.app();
    const platform::PeerAddress peer = platform::peerAddressOf(conn->fd());
    app.logMsg("Connection from " + std::string(1, XAppObj::kMarkValue) + peer.text());
    if (!peerAllowed(peer.host)) {
        app.logError("Connection refused, peer not allowed: " + peer.text());
        conn->close();
        return true;
    }
    reap(false);
    if (connections.size() >= options.maxConnections) {
        app.logError("Connection refused, " + std::to_string(options.maxConnections) +
                     " connections already open: " + peer.text());
        conn->close();
        return true;
    }
    const auto samePeer = std::count_if(connections.begin(), connections.end(),
                                        [&](const Connection& c) { return c.peerHost == peer.host; });
    if (static_cast<size_t>(samePeer) >= options.maxConnectionsPerPeer) {
        app.logError("Connection refused, " + std::to_string(options.maxConnectionsPerPeer) +
                     " connections of this peer already open: " + peer.text());
        conn->close();
        return true;
    }
    const XQVServerLimits limits = options.limits;
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto serverThread =
        std::make_unique<XQVServerThread>(std::move(*conn), peer.text(), options.infoText, host,
                                          processRequest, limits, &stopping, budget.get());
    Connection c;
    c.done = done;
    c.peerHost = peer.host;
    try {
        c.thread = std::thread([t = std::move(serverThread), done]() mutable {
            t->ClientExecute();
            t.reset();
            done->store(true);
        });
    } catch (const std::system_error& e) {
        // No thread to serve it: the connection closes with the server thread object.
        app.logError("Connection refused, no thread: " + std::string(e.what()) + " " + peer.text());
        return true;
    }
    connections.push_back(std::move(c));
    return true;
}

void XQVListener::run(const std::function<bool()>& keepRunning, unsigned pollMs) {
    while (keepRunning() && host.shutdownMarker() != ServiceHost::kShutdownRequested)
        acceptOnce(pollMs);
}

void XQVListener::stop() {
    listener.close();
    stopping = true;
    reap(true);
}
