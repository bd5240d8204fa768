#pragma once
// What the two library shells share: the entry lock and output buffer of a library,
// the text of a Java string, the settings-file lookup, diagnostic dumps, trace lines
// and the answer of the Testing export.
#include <jni.h>

#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "shell/Outputbuffer.h"

namespace qv::shell {

// One library's call state: the lock held for the whole of every entry call (calls
// from several host threads wait for each other instead of sharing the buffer), and
// the output buffer the entries print into. It lives to the process's end
// (platform/vcl/NoDestructor.h).
struct LibraryShell {
    std::mutex entry;
    OutputBuffer buffer;

    // The unload step: frees the buffer, unless an entry call is running. A host that
    // exits while another of its threads is in a call runs this under that call; the
    // call keeps its buffer then (the process's end takes it back), and the exit does
    // not wait for it. False when the buffer was kept.
    bool releaseBuffer();
};

// A Java string's text as Windows-1252 ("?" for what it lacks) and its bytes as the
// JVM gave them (modified UTF-8).
struct JavaText {
    std::string raw;
    std::string text;
    bool ok = true; // false when the JVM could not give the characters
};
// A null string reads as the empty text; a failure clears the pending Java exception.
JavaText readJavaText(JNIEnv* env, jstring s);

// The settings file `name`: in "./dll/" first, then in "./"; in each folder the exact
// name, else the name in any case.
std::optional<std::string> findSettingsFile(std::string_view name);

// Writes a diagnostic file that may hold borrower or report data: an earlier file of
// that name goes first, the new one has mode 0600. False when it could not be written;
// a dump never fails a call.
bool writePrivateFile(const std::string& path, std::string_view bytes);

// One line on standard output: the text, its control bytes escaped as in the mini log
// (platform::escapeControlChars), and its line end in one write, so that a text never
// breaks its line and lines of several threads or of both libraries never mix inside one.
void traceLine(std::string_view text);

// A stream for trace text written piece by piece: each line goes out whole through
// traceLine when it ends (a flush alone sends nothing); an unended line when the stream
// goes.
class TraceStream : public std::ostream {
public:
    TraceStream() : std::ostream(nullptr) { rdbuf(&buffer_); }
    ~TraceStream() override;

private:
    struct LineBuffer : std::streambuf {
        std::string line;
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
    } buffer_;
};

// "Testing is true" or "Testing is false".
const char* testingText(bool testing);

} // namespace qv::shell
