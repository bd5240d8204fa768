#include "xlib/Xminilog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/LogSink.h"

namespace {

// The log carries excerpts of borrower data: readable by its owner only.
constexpr mode_t kLogMode = 0600;

void writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t w = ::write(fd, data.data(), data.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return; // a failed write is ignored
        data.remove_prefix(static_cast<size_t>(w));
    }
}

} // namespace

XMiniLog::~XMiniLog() {
    close();
}

void XMiniLog::create(const std::string& path) {
    if (!path.empty()) fileName = path;
    close(); // never leak the handle of an earlier opening
    if (fileName.empty()) return;
    ::unlink(fileName.c_str());
    handle = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kLogMode);
}

void XMiniLog::close() {
    if (handle >= 0) ::close(handle);
    handle = -1;
}

void XMiniLog::openAppend(const std::string& path, bool noBlankLine) {
    if (!path.empty()) fileName = path;
    if (fileName.empty() || isOpen()) return;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0) {
        handle = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (handle >= 0 && !noBlankLine) writeAll(handle, "\r\n");
    } else {
        create(std::string());
    }
}

uint64_t XMiniLog::limitFromSetting(long value) {
    return value < long(kMinMaxSize) ? kMinMaxSize : uint64_t(value);
}

// Run before `adding` bytes go to the file: when they would take a non-empty file past the
// limit, the file becomes "<name>.1" and a new one is started (left open when the file was).
void XMiniLog::keepWithinLimit(uint64_t adding) {
    if (maxSize == 0 || fileName.empty()) return;
    const bool wasOpen = isOpen();
    struct stat st {};
    if ((wasOpen ? ::fstat(handle, &st) : ::stat(fileName.c_str(), &st)) != 0) return;
    if (st.st_size == 0 || uint64_t(st.st_size) + adding <= maxSize) return;
    close();
    if (::rename(fileName.c_str(), (fileName + ".1").c_str()) != 0) {
        // Where the older copy cannot be made the full file is dropped: the bound holds.
        [[maybe_unused]] const int dropped = ::truncate(fileName.c_str(), 0);
    }
    if (wasOpen) create(std::string());
}

void XMiniLog::writeLine(std::string_view text) {
    if (autoClose && fileName.empty()) return;
    std::string line;
    if (!text.empty()) {
        line = platform::formatDateTime("mm/dd/yyyy hh:nn:ss", platform::now());
        line += ' ';
        // Whatever a caller hands in, the entry stays one line of its own.
        line += platform::escapeControlChars(text);
    }
    line += "\r\n";
    if (autoClose) {
        keepWithinLimit(line.size() + 2); // and the empty line that precedes it
        openAppend(std::string(), false);
    } else if (isOpen()) {
        keepWithinLimit(line.size());
    }
    if (isOpen()) writeAll(handle, line);
    if (autoClose) close();
}

void XMiniLog::appendLine(std::string_view text) {
    const bool wasAutoClose = autoClose;
    autoClose = false;
    const bool wasOpen = isOpen();
    if (!wasOpen) openAppend(std::string(), true);
    writeLine(text);
    if (!wasOpen) close();
    autoClose = wasAutoClose;
}
