#pragma once
// Figures of every request the process sent as a client. Sums and ratios are worked
// out in 64 bits and stored in 32, held at the largest value instead of wrapping.
#include <cstdint>

class XQVSocket;

struct XQVStats {
    uint32_t count = 0;
    uint32_t totalBytesSent = 0;
    uint32_t totalBytesReceived = 0;
    uint32_t maxBytesSent = 0;
    uint32_t maxBytesReceived = 0;
    uint32_t totalMsec = 0;
    uint32_t maxMsec = 0;
    uint32_t avgMsec = 0;
    uint32_t bytesPerSec = 0;

    // Adds the last request of the socket; nothing for a null socket.
    void update(const XQVSocket* socket);
    // Adds one request with these figures (negative byte counts count as 0).
    void add(int64_t bytesSent, int64_t bytesReceived, uint32_t msec);
};
