/*
 * Wraps one non-blocking TCP descriptor that the object owns and closes on destruction, on close()
 * or when another is moved in. connect() resolves the host, tries each address against one
 * deadline and keeps the first socket that connects. Every wait goes through pollReady with the
 * flag set by setStop, so that flag cuts any of them short. Errors listed in isConnectionFailure
 * become return values; every other errno is thrown as SocketError.
 */
#include "platform/net/TcpConnection.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Poll.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the deadline, or 0 once it has passed, so a spent deadline turns the next
// poll into a single check.
unsigned msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0u : static_cast<unsigned>(left);
}

// Errors that say the connection or the network failed; they end the exchange
// but are no fault of this program.
bool isConnectionFailure(int err) {
    switch (err) {
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
        return true;
    default:
        return false;
    }
}

struct AddrInfoFree {
    void operator()(addrinfo* a) const { ::freeaddrinfo(a); }
};

} // namespace

SocketError::SocketError(const std::string& what, int code)
    : std::runtime_error(what + ": " + errnoText(code)), code_(code) {}

TcpConnection::TcpConnection(int fd) : fd_(fd) {}

TcpConnection::~TcpConnection() {
    close();
}

// The source is left at -1 so that its destructor does not close the moved descriptor; both keep
// the same stop flag.
TcpConnection::TcpConnection(TcpConnection&& other) noexcept : fd_(other.fd_), stop_(other.stop_) {
    other.fd_ = -1;
}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        stop_ = other.stop_;
        other.fd_ = -1;
    }
    return *this;
}

void TcpConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TcpConnection::connect(const std::string& host, int port, unsigned timeoutMs, std::string* reason) {
    // Any previous descriptor is dropped first, so a failed connect leaves the object closed.
    close();
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (host.empty()) return fail("no address");
    if (port < 1 || port > 65535) return fail("port out of range");

    // One deadline covers every resolved address: time spent on a slow first address is gone for
    // the rest.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int gai = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (gai != 0) return fail(::gai_strerror(gai));
    std::unique_ptr<addrinfo, AddrInfoFree> list(found);

    std::string why = "no address";
    for (addrinfo* a = list.get(); a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            if (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT) continue; // e.g. no IPv6 here
            throw SocketError("socket", errno);
        }
        // The attempt owns the descriptor, so it is closed when the loop moves on or throws; only
        // a connected one is moved into this object.
        TcpConnection attempt(fd);
        attempt.stop_ = stop_;
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            // A non-blocking connect normally reports EINPROGRESS; once the socket turns writable,
            // SO_ERROR holds the outcome, 0 for success.
            if (err == EINPROGRESS || err == EINTR) {
                if (!pollReady(fd, POLLOUT, msLeft(deadline), stop_)) {
                    why = stop_ != nullptr && stop_->load() ? "stopped" : "connection timed out";
                    // A time-out or a stop ends the whole search: no later address is tried.
                    break;
                }
                socklen_t len = sizeof err;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            }
        }
        if (err != 0) {
            // The last address's error becomes the reason reported when none connects; "no
            // address" stays when the list held only unsupported families.
            why = errnoText(err);
            continue;
        }
        // Requests go out in whole pieces: no reason to hold the last one back.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        *this = std::move(attempt);
        return true;
    }
    return fail(why);
}

bool TcpConnection::waitReadable(unsigned timeoutMs) {
    if (fd_ < 0) return false;
    return pollReady(fd_, POLLIN, timeoutMs, stop_);
}

size_t TcpConnection::receive(char* buf, size_t n) {
    // Also returns 0 when nothing is pending (EAGAIN), so callers wait with waitReadable first.
    if (fd_ < 0 || n == 0) return 0;
    for (;;) {
        const ssize_t rc = ::recv(fd_, buf, n, 0);
        if (rc >= 0) return static_cast<size_t>(rc);
        const int err = errno;
        if (err == EINTR) continue;
        if (err == EAGAIN || err == EWOULDBLOCK || isConnectionFailure(err)) return 0;
        throw SocketError("recv", err);
    }
}

TcpConnection::SendResult TcpConnection::sendAll(const char* data, size_t n, unsigned timeoutMs) {
    SendResult r;
    if (fd_ < 0) {
        r.error = ENOTCONN;
        r.errorText = errnoText(ENOTCONN);
        return r;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (r.sent < n) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE, reported through r.error,
        // instead of raising SIGPIPE.
        const ssize_t rc = ::send(fd_, data + r.sent, n - r.sent, MSG_NOSIGNAL);
        if (rc > 0) {
            r.sent += static_cast<size_t>(rc);
            continue;
        }
        // A send that took nothing is handled as a stall and waited out like EAGAIN.
        const int err = rc < 0 ? errno : EAGAIN;
        if (err == EINTR) continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            // The deadline is checked as well: a peer that hung up keeps poll ready.
            r.waited = true;
            const unsigned left = msLeft(deadline);
            if (left == 0 || !pollReady(fd_, POLLOUT, left, stop_)) {
                r.timedOut = true;
                break;
            }
            continue;
        }
        if (isConnectionFailure(err)) {
            r.error = err;
            r.errorText = errnoText(err);
            break;
        }
        throw SocketError("send", err);
    }
    return r;
}

void TcpConnection::shutdownSend() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void TcpConnection::abort() {
    if (fd_ < 0) return;
    // Linger on with a zero time makes the close below discard unsent data and reset the
    // connection.
    const linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close();
}

} // namespace platform
