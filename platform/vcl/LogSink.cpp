#include "platform/vcl/LogSink.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex sinkMutex;
LogSink* messageSink = nullptr;
constexpr size_t kExcerptBytes = 40;

// What is escaped besides the control bytes.
struct Escape {
    bool quote = false;     // '"' and '\\', after a '\\'
    bool backslash = false; // '\\' as "\\\\"
    bool highBytes = false; // the bytes from 128 up as \xNN
};

// Appends c, escaped when it is a control byte or `escape` names it.
void appendEscaped(std::string& out, unsigned char c, Escape escape) {
    static const char hex[] = "0123456789ABCDEF";
    if ((escape.quote && c == '"') || ((escape.quote || escape.backslash) && c == '\\')) {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else if (isControlByte(c) || (escape.highBytes && c >= 0x80)) {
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
    // One line on the console, whatever the text holds: its own line breaks, a terminal
    // escape or a bell from a caller's text come escaped.
    std::string line = escapeControlChars(text);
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
        appendEscaped(out, static_cast<unsigned char>(c), {});
    return out;
}

std::string escapeToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        appendEscaped(out, static_cast<unsigned char>(c), {.backslash = true, .highBytes = true});
    return out;
}

std::string dataExcerpt(std::string_view data) {
    // Control bytes (the list and map separators among them) are shown escaped,
    // so that an excerpt stays on one readable line.
    std::string out = std::to_string(data.size()) + " bytes: \"";
    const size_t n = data.size() < kExcerptBytes ? data.size() : kExcerptBytes;
    for (size_t i = 0; i < n; ++i)
        appendEscaped(out, static_cast<unsigned char>(data[i]), {.quote = true});
    out += '"';
    if (data.size() > n) out += "...";
    return out;
}

} // namespace platform
