#include "platform/vcl/LogSink.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex sinkMutex;
LogSink* messageSink = nullptr;
constexpr size_t kExcerptBytes = 40;

// Appends c, escaped when it is a control byte (or, with quoted, '"' or '\\').
void appendEscaped(std::string& out, unsigned char c, bool quoted) {
    static const char hex[] = "0123456789ABCDEF";
    if (quoted && (c == '"' || c == '\\')) {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else if (isControlByte(c)) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    } else {
        out += static_cast<char>(c);
    }
}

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

std::string escapeControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        appendEscaped(out, static_cast<unsigned char>(c), false);
    return out;
}

std::string dataExcerpt(std::string_view data) {
    // Control bytes (the list and map separators among them) are shown escaped,
    // so that an excerpt stays on one readable line.
    std::string out = std::to_string(data.size()) + " bytes: \"";
    const size_t n = data.size() < kExcerptBytes ? data.size() : kExcerptBytes;
    for (size_t i = 0; i < n; ++i)
        appendEscaped(out, static_cast<unsigned char>(data[i]), true);
    out += '"';
    if (data.size() > n) out += "...";
    return out;
}

} // namespace platform
