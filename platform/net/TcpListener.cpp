/*
 * Opens a non-blocking IPv4 listening socket and hands accepted clients out as non-blocking
 * TcpConnection objects. listen() replaces any earlier socket and records the bound port. accept()
 * first waits with pollReady, so a serving loop gets control back between calls and can check for
 * shutdown.
 */
#include "platform/net/TcpListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/Poll.h"

namespace platform {

TcpListener::~TcpListener() {
    close();
}

void TcpListener::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // port() reads 0 while nothing listens.
    port_ = 0;
}

bool TcpListener::listen(const std::string& address, int port, std::string* reason) {
    close();
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    if (port < 0 || port > 65535) return fail("port out of range");
    sa.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) return fail("not an IPv4 address");

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw SocketError("socket", errno);
    // SO_REUSEADDR lets a restarted server bind a port whose old connections are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof sa;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        // errno is saved before close(), which may change it.
        const int err = errno;
        ::close(fd);
        return fail(errnoText(err));
    }
    fd_ = fd;
    // Read back from getsockname, so listening on port 0 reports the port the system picked.
    port_ = ntohs(sa.sin_port);
    return true;
}

std::optional<TcpConnection> TcpListener::accept(unsigned timeoutMs) {
    if (fd_ < 0) return std::nullopt;
    if (!pollReady(fd_, POLLIN, timeoutMs)) return std::nullopt;
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) return TcpConnection(fd);
        const int err = errno;
        if (err == EINTR) continue;
        // The client gave up between poll and accept: nothing to serve.
        if (err == EAGAIN || err == EWOULDBLOCK || err == ECONNABORTED || err == EPROTO) return std::nullopt;
        throw SocketError("accept", err);
    }
}

} // namespace platform
