#pragma once
// The one wait every socket of platform/net uses, and the text of a socket error.
#include <atomic>
#include <string>

namespace platform {

// The system's text for an error number (thread-safe).
std::string errnoText(int err);

// Waits up to timeoutMs for the events on the descriptor; an interrupted wait goes
// on with what is left of the time. True when the descriptor is ready (an error or
// hang-up counts as ready: the next call reports it). Throws SocketError when poll
// itself fails.
bool pollReady(int fd, short events, unsigned timeoutMs);

// The longest single wait while a stop flag is watched, so that its setting is seen soon.
inline constexpr unsigned kStopSlice = 100;

// The same, in slices of kStopSlice ms while `stop` (may be null) is given: false as
// soon as the flag is seen set.
bool pollReady(int fd, short events, unsigned timeoutMs, const std::atomic<bool>* stop);

} // namespace platform
