/*
 * Holds the single poll-based wait that the sockets use, and the error text they put into
 * SocketError messages. The plain wait keeps an absolute deadline, so an interrupted or early
 * wake-up spends only what is left. The stop-aware wait is built on it: it cuts the time into
 * short slices and checks the flag between them.
 */
#include "platform/net/Poll.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <poll.h>

#include "platform/net/TcpConnection.h"

namespace platform {

std::string errnoText(int err) {
    char buf[256];
    // GNU strerror_r: returns the text, which may or may not be in buf.
    return ::strerror_r(err, buf, sizeof buf);
}

bool pollReady(int fd, short events, unsigned timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remaining time is clamped to poll's int argument; 0 makes the last try a
        // non-blocking check.
        const int wait = left <= 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc > 0) return true;
        if (rc == 0) {
            if (wait == 0 || Clock::now() >= deadline) return false;
            continue; // woke early: poll rounds its time-out
        }
        if (errno != EINTR) throw SocketError("poll", errno);
    }
}

bool pollReady(int fd, short events, unsigned timeoutMs, const std::atomic<bool>* stop) {
    if (stop == nullptr) return pollReady(fd, events, timeoutMs);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (stop->load()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // With timeoutMs 250 the slices are 100, 100 and about 50 ms; after the last one, left is
        // at most kStopSlice and the wait ends false.
        const unsigned wait = left <= 0 ? 0u : left > kStopSlice ? kStopSlice : static_cast<unsigned>(left);
        if (pollReady(fd, events, wait)) return true;
        if (left <= static_cast<long long>(kStopSlice)) return false;
    }
}

} // namespace platform
