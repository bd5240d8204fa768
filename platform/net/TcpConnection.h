#pragma once
// A TCP connection over POSIX sockets in the role of the class library's blocking
// client socket and its socket stream. The descriptor is non-blocking underneath and
// every wait is a poll() with a time-out, so no call blocks longer than it was told.
//
// Failures that belong to the network (refused, unreachable, reset, closed by the
// peer, time-outs) are results; anything else (no descriptors left, a bad
// descriptor, poll failing) throws SocketError.
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

class SocketError : public std::runtime_error {
public:
    SocketError(const std::string& what, int code);
    int code() const { return code_; }

private:
    int code_;
};

class TcpConnection {
public:
    TcpConnection() = default;
    explicit TcpConnection(int fd); // takes over a connected descriptor
    ~TcpConnection();
    TcpConnection(TcpConnection&& other) noexcept;
    TcpConnection& operator=(TcpConnection&& other) noexcept;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to host (address or name) and port within timeoutMs. Returns false,
    // with the reason in *reason, when no connection could be made.
    bool connect(const std::string& host, int port, unsigned timeoutMs, std::string* reason = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    // A flag (may be null) that ends every later wait of this connection (connect, send,
    // read) soon after it is set: the wait then ends as a time-out would. Kept across
    // connect and close.
    void setStop(const std::atomic<bool>* flag) { stop_ = flag; }

    // Waits up to timeoutMs until data, the end of the stream or an error is pending.
    bool waitReadable(unsigned timeoutMs);

    // Reads what is pending, at most n bytes; 0 at the end of the stream or when the
    // peer reset the connection.
    size_t receive(char* buf, size_t n);

    struct SendResult {
        size_t sent = 0; // bytes the connection took
        bool timedOut = false;
        bool waited = false; // the connection stalled at least once
        int error = 0;       // errno of a connection failure (reset, closed by the peer)
        std::string errorText;
    };
    // Sends all n bytes; short writes are retried until everything is taken, the
    // connection fails or timeoutMs has passed.
    SendResult sendAll(const char* data, size_t n, unsigned timeoutMs);

    // Closes this side's sending half (the peer reads the end of the stream).
    void shutdownSend();
    // Closes with a reset instead of an orderly end (for tests of broken peers).
    void abort();

    int fd() const { return fd_; }

private:
    int fd_ = -1;
    const std::atomic<bool>* stop_ = nullptr;
};

} // namespace platform
