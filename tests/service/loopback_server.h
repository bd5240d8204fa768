#pragma once
// A server on 127.0.0.1 and an ephemeral port for the client tests: one thread
// accepts connections and runs the test's session on each, one at a time. Every
// wait is bounded, so a test that goes wrong fails instead of hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/TcpConnection.h"
#include "platform/net/TcpListener.h"

inline constexpr unsigned kTestWaitMs = 5000; // the longest any test waits for its peer

class LoopbackServer {
public:
    using Session = std::function<void(platform::TcpConnection&)>;

    explicit LoopbackServer(Session session) : session_(std::move(session)) {
        std::string why;
        if (!listener_.listen("127.0.0.1", 0, &why)) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1: " << why;
            return;
        }
        port_ = listener_.port();
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() { stop(); }

    int port() const { return port_; }
    // Stops accepting and closes the port (a later connect is refused).
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        listener_.close();
    }

private:
    void run() {
        while (!stop_) {
            try {
                auto conn = listener_.accept(20);
                if (conn) session_(*conn);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "loopback server: " << e.what();
            }
        }
    }

    platform::TcpListener listener_;
    int port_ = 0;
    Session session_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Reads until `expected` bytes came, the peer closed, or kTestWaitMs of silence.
// After each read, `progress` (when set) learns how many bytes it took.
inline std::string readBytes(platform::TcpConnection& conn, size_t expected,
                             const std::function<void(size_t)>& progress = {}) {
    std::string got;
    char buf[4096];
    while (got.size() < expected && conn.waitReadable(kTestWaitMs)) {
        const size_t n = conn.receive(buf, std::min(sizeof buf, expected - got.size()));
        if (n == 0) break;
        got.append(buf, n);
        if (progress) progress(n);
    }
    return got;
}

inline void sendBytes(platform::TcpConnection& conn, std::string_view bytes) {
    const auto r = conn.sendAll(bytes.data(), bytes.size(), kTestWaitMs);
    EXPECT_EQ(r.sent, bytes.size()) << r.errorText;
}

// Waits until the peer closes its side (bounded).
inline void waitForClose(platform::TcpConnection& conn) {
    char buf[4096];
    while (conn.waitReadable(kTestWaitMs) && conn.receive(buf, sizeof buf) > 0) {
    }
}

// A count that one thread raises and another waits for (bounded).
class Progress {
public:
    void add(size_t n) {
        std::lock_guard<std::mutex> lock(m_);
        value_ += n;
        cv_.notify_all();
    }
    bool waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::milliseconds(kTestWaitMs), [&] { return value_ >= n; });
    }
    size_t value() {
        std::lock_guard<std::mutex> lock(m_);
        return value_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    size_t value_ = 0;
};
