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
// A message box of the original: standard error plus the installed sink. Standard error
// gets one line, the text with its control bytes escaped (escapeControlChars); the sink
// gets the text as it is.
void messageBox(std::string_view text);

// A control byte: below 32, or 127 (DEL).
constexpr bool isControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A text for a log line with its control bytes (below 32, and 127) escaped, so that it
// stays on one line and shows what was sent: \n, \r and \t, the others as \xNN (a
// newline in a file name reads "nl\nx.pdf"). Every other byte is copied.
std::string escapeControlChars(std::string_view text);

// The text as plain ASCII that names every byte: control bytes escaped as above, '\' as
// "\\" and every byte from 128 up as \xNN ("caf\xC3\xA9.PDF"), so that no two texts look
// alike in a log that keeps only the bytes 32 to 127.
std::string escapeToAscii(std::string_view text);

// Cuts borrower or report data for a log line: its length and at most its first 40 bytes,
// as `123 bytes: "..."...`, control bytes escaped as above and '"' and '\' after a '\'.
std::string dataExcerpt(std::string_view data);

} // namespace platform
