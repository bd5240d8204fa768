#pragma once
// The address of the far end of a connected socket, for logging and allow-lists.
#include <string>

namespace platform {

struct PeerAddress {
    std::string host; // dotted IPv4 (or IPv6) text; empty when unknown
    int port = 0;
    // "host:port", or "unknown" when the address could not be read.
    std::string text() const;
};

PeerAddress peerAddressOf(int fd);

} // namespace platform
