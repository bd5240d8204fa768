#pragma once
// Where message boxes and dialogs of the original go: one line to standard
// error and to whatever sink the library installed (its mini log). Never blocks.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void line(std::string_view text) = 0;
};

// Installs the process-wide sink for message boxes (nullptr: standard error only).
void setMessageBoxSink(LogSink* sink);
// A message box of the original: standard error plus the installed sink.
void messageBox(std::string_view text);

// Cuts borrower or report data for a log line: its length and at most its first 40 bytes,
// as `123 bytes: "..."...` with control bytes, '"' and '\\' escaped.
std::string dataExcerpt(std::string_view data);

} // namespace platform
