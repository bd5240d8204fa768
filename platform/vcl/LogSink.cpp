#include "platform/vcl/LogSink.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex sinkMutex;
LogSink* messageSink = nullptr;
constexpr size_t kExcerptBytes = 40;
} // namespace

void setMessageBoxSink(LogSink* sink) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    messageSink = sink;
}

void messageBox(std::string_view text) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (messageSink) {
        try {
            messageSink->line(text);
        } catch (...) {
            // A failing log must not turn a message into a failure of the caller.
        }
    }
}

std::string dataExcerpt(std::string_view data) {
    // Control bytes (the list and map separators among them) are shown escaped,
    // so that an excerpt stays on one readable line.
    static const char hex[] = "0123456789ABCDEF";
    std::string out = std::to_string(data.size()) + " bytes: \"";
    size_t n = data.size() < kExcerptBytes ? data.size() : kExcerptBytes;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '"') {
            out += '\\';
            if (c == '\\' || c == '"') {
                out += static_cast<char>(c);
            } else {
                out += 'x';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (data.size() > n) out += "...";
    return out;
}

} // namespace platform
