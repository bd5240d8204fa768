#pragma once
// A listening TCP socket in the role of the class library's server socket: accepts
// connections with a time-out, so the thread that serves them can be stopped.
#include <optional>
#include <string>

#include "platform/net/TcpConnection.h"

namespace platform {

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on the IPv4 address and port (0: an ephemeral port, see port()).
    // Returns false with the reason when the address cannot be bound.
    bool listen(const std::string& address, int port, std::string* reason = nullptr);
    int port() const { return port_; }
    void close();

    // The next connection, or none when nothing arrives within timeoutMs.
    std::optional<TcpConnection> accept(unsigned timeoutMs);

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace platform
