/*
 * Reads the far end of a connected socket with getpeername and turns it into printable host text
 * and a port in host byte order; text() joins the two for logs.
 */
#include "platform/net/PeerAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform {

std::string PeerAddress::text() const {
    return host.empty() ? std::string("unknown") : host + ":" + std::to_string(port);
}

PeerAddress peerAddressOf(int fd) {
    PeerAddress peer;
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    // A negative descriptor, a failed lookup or a family other than IPv4 and IPv6 leaves host
    // empty and port 0, which text() shows as "unknown".
    if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return peer;
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&sa);
        if (::inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf) != nullptr) peer.host = buf;
        peer.port = ntohs(in->sin_port);
    } else if (sa.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&sa);
        if (::inet_ntop(AF_INET6, &in6->sin6_addr, buf, sizeof buf) != nullptr) peer.host = buf;
        peer.port = ntohs(in6->sin6_port);
    }
    return peer;
}

} // namespace platform
