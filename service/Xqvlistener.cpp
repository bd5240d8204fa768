#include "service/Xqvlistener.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <unordered_map>
#include <utility>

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

namespace {

// How often slots are looked at while connections wait for one.
constexpr unsigned kWaitingPollMs = 10;
// How long a busy answer may take to go out: it is one short line into an empty buffer.
constexpr unsigned kBusyAnswerMs = 100;

} // namespace

bool XQVListener::fits(const std::string& peerHost) const {
    if (connections.size() >= options.maxConnections) return false;
    const auto samePeer = std::count_if(connections.begin(), connections.end(),
                                        [&](const Connection& c) { return c.peerHost == peerHost; });
    return static_cast<size_t>(samePeer) < options.maxConnectionsPerPeer;
}

void XQVListener::startWaiting() {
    reap(false);
    if (waiting.empty() || connections.size() >= options.maxConnections) return;
    std::unordered_map<std::string, size_t> served;
    for (const Connection& c : connections)
        ++served[c.peerHost];
    while (connections.size() < options.maxConnections) {
        // A scan of the queue per slot: it holds maxWaiting connections at most, and
        // keeps the order they came in, so the first one found of an address is its
        // oldest.
        auto next = waiting.end();
        size_t fewest = options.maxConnectionsPerPeer;
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            const auto s = served.find(it->peer.host);
            const size_t n = s == served.end() ? 0 : s->second;
            if (n < fewest) {
                next = it;
                fewest = n;
            }
        }
        if (next == waiting.end()) return;
        ++served[next->peer.host];
        start(std::move(next->connection), next->peer);
        waiting.erase(next);
    }
}

bool XQVListener::acceptOnce(unsigned timeoutMs) {
    startWaiting();
    std::optional<platform::TcpConnection> conn;
    try {
        conn = listener.accept(waiting.empty() ? timeoutMs : std::min(timeoutMs, kWaitingPollMs));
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
    startWaiting();
    if (fits(peer.host)) {
        start(std::move(*conn), peer);
        return true;
    }
    if (waiting.size() >= options.maxWaiting) {
        const std::string why =
            "Server busy: " + std::to_string(waiting.size()) + " connections waiting; try again later";
        app.logError("Connection refused, " + why + ": " + peer.text());
        XQVServerThread::answerRefused(*conn, why, kBusyAnswerMs);
        conn->close();
        return true;
    }
    // Unread until its turn: the client's bytes wait in the system's buffers.
    app.logMsg("Connection waits for a slot: " + peer.text());
    waiting.push_back({std::move(*conn), peer});
    return true;
}

void XQVListener::start(platform::TcpConnection conn, const platform::PeerAddress& peer) {
    XAppObj& app = host.app();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto serverThread =
        std::make_unique<XQVServerThread>(std::move(conn), peer.text(), options.infoText, host,
                                          processRequest, options.limits, &stopping, budget.get());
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
        return;
    }
    connections.push_back(std::move(c));
}

void XQVListener::run(const std::function<bool()>& keepRunning, unsigned pollMs) {
    while (keepRunning() && host.shutdownMarker() != ServiceHost::kShutdownRequested)
        acceptOnce(pollMs);
}

void XQVListener::stop() {
    listener.close();
    waiting.clear();
    stopping = true;
    reap(true);
}
