/*
 * Collects per-request figures into XQVStats. update reads the last request's bytes sent, bytes
 * received and elapsed time from an XQVSocket and passes them to add. add raises negative byte
 * counts to zero, then, under one mutex shared by every XQVStats object, updates the sums, maxima,
 * average and throughput.
 */
#include "service/Xqvstats.h"

#include <algorithm>
#include <mutex>

#include "service/Xqvsocket.h"

namespace {
// The notice sender adds its requests from a thread of its own.
std::mutex addMutex;

uint32_t held(uint64_t v) {
    return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX));
}
} // namespace

void XQVStats::update(const XQVSocket* socket) {
    if (!socket) return;
    add(socket->getBytesSent(), socket->getBytesReceived(), socket->getElapsedMsec());
}

void XQVStats::add(int64_t bytesSent, int64_t bytesReceived, uint32_t msec) {
    const uint64_t sent = static_cast<uint64_t>(std::max<int64_t>(bytesSent, 0));
    const uint64_t received = static_cast<uint64_t>(std::max<int64_t>(bytesReceived, 0));
    std::lock_guard<std::mutex> lock(addMutex);
    count = held(uint64_t{count} + 1);
    totalBytesSent = held(totalBytesSent + sent);
    totalBytesReceived = held(totalBytesReceived + received);
    maxBytesSent = held(std::max<uint64_t>(maxBytesSent, sent));
    maxBytesReceived = held(std::max<uint64_t>(maxBytesReceived, received));
    totalMsec = held(uint64_t{totalMsec} + msec);
    maxMsec = std::max(maxMsec, msec);
    avgMsec = count == 0 ? 0 : totalMsec / count;
    // Throughput counts both directions, e.g. 3000 bytes sent plus 1000 received over 2000 ms
    // gives 4000 * 1000 / 2000 = 2000.
    bytesPerSec =
        totalMsec == 0 ? 0 : held((uint64_t{totalBytesSent} + totalBytesReceived) * 1000 / totalMsec);
}
