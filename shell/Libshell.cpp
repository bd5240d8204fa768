#include "shell/Libshell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"

namespace qv::shell {

bool LibraryShell::releaseBuffer() {
    std::unique_lock<std::mutex> lock(entry, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    buffer.release();
    return true;
}

JavaText readJavaText(JNIEnv* env, jstring s) {
    JavaText t;
    if (s == nullptr) return t;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        t.ok = false;
        return t;
    }
    try {
        t.raw = chars;
    } catch (...) {
        env->ReleaseStringUTFChars(s, chars);
        throw;
    }
    env->ReleaseStringUTFChars(s, chars);
    t.text = platform::modifiedUtf8ToCp1252(t.raw);
    return t;
}

std::optional<std::string> findSettingsFile(std::string_view name) {
    for (const char* folder : {"./dll", "."})
        if (std::optional<std::string> path = platform::findFile(folder, name)) return path;
    return std::nullopt;
}

bool writePrivateFile(const std::string& path, std::string_view bytes) {
    try {
        platform::removeFile(path);
        platform::FileStream file(path, platform::FileStream::Mode::Create, 0600);
        // A file that could not be removed keeps its mode on truncation.
        ::chmod(path.c_str(), 0600);
        if (!bytes.empty()) file.write(bytes.data(), bytes.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void traceLine(std::string_view text) {
    // Escaped as the mini log's lines are: a caller's text never breaks a line or writes one.
    std::string line = platform::escapeControlChars(text);
    line += '\n';
    // stdout's lock is one per process, shared by both libraries and every thread: under
    // it, what stdio still holds goes first, then the whole line in one write.
    flockfile(stdout);
    std::fflush(stdout);
    const int fd = fileno(stdout);
    std::string_view rest = line;
    while (fd >= 0 && !rest.empty()) {
        const ssize_t w = ::write(fd, rest.data(), rest.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break; // a trace line that cannot be written is dropped
        rest.remove_prefix(size_t(w));
    }
    funlockfile(stdout);
}

TraceStream::~TraceStream() {
    if (!buffer_.line.empty()) traceLine(buffer_.line);
}

TraceStream::LineBuffer::int_type TraceStream::LineBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize TraceStream::LineBuffer::xsputn(const char* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] != '\n') {
            line += s[i];
            continue;
        }
        traceLine(line);
        line.clear();
    }
    return n;
}

const char* testingText(bool testing) {
    return testing ? "Testing is true" : "Testing is false";
}

} // namespace qv::shell
