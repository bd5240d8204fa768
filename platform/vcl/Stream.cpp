/*
 * Implements the memory stream over a byte vector and the file stream over a POSIX descriptor.
 * MemoryStream keeps its own position, clamped to the vector's size. FileStream relies on the
 * descriptor's offset, so its position and size are asked of the system on each call. writeAll
 * loops until all bytes are out and readAll until the count or end of file, both retrying on
 * EINTR. File failures throw std::runtime_error carrying the path and the system's error text.
 */
#include "platform/vcl/Stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads errno when it is called, so it must run before anything else can change errno.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " \"" + path + "\": " + std::strerror(errno));
}

bool writeAll(int fd, const void* src, size_t n) {
    const auto* p = static_cast<const uint8_t*>(src);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Stops at end of file or at a read error other than EINTR, returning the bytes read so far.
size_t readAll(int fd, void* dst, size_t n) {
    auto* p = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::read(fd, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

} // namespace

// ---- MemoryStream

int64_t MemoryStream::position() const {
    return static_cast<int64_t>(pos_);
}

// Example on a 10-byte buffer: seek(-5) lands at 0 and seek(100) at 10.
void MemoryStream::seek(int64_t pos) {
    if (pos < 0) pos = 0;
    pos_ = static_cast<uint64_t>(pos) > buf_.size() ? buf_.size() : static_cast<size_t>(pos);
}

int64_t MemoryStream::size() const {
    return static_cast<int64_t>(buf_.size());
}

size_t MemoryStream::read(void* dst, size_t n) {
    // A position past the end, possible after bytes() was shrunk, returns 0 before the subtraction
    // below could wrap.
    if (pos_ >= buf_.size()) return 0;
    size_t take = buf_.size() - pos_ < n ? buf_.size() - pos_ : n;
    if (take > 0) std::memcpy(dst, buf_.data() + pos_, take);
    pos_ += take;
    return take;
}

void MemoryStream::write(const void* src, size_t n) {
    if (n == 0) return;
    if (pos_ > buf_.size()) // bytes() was shrunk behind our back
        pos_ = buf_.size();
    // Checked before pos_ + n is formed, so a huge n cannot wrap the sum and leave the buffer too
    // small.
    if (n > buf_.max_size() - pos_) throw std::runtime_error("memory stream too large");
    // A write past the end grows the buffer; a write inside it overwrites bytes in place.
    if (pos_ + n > buf_.size()) buf_.resize(pos_ + n);
    std::memcpy(buf_.data() + pos_, src, n);
    pos_ += n;
}

void MemoryStream::truncate(int64_t newSize) {
    if (newSize < 0) newSize = 0;
    // Growing fills the new bytes with zeros; shrinking pulls the position back with it.
    buf_.resize(static_cast<size_t>(newSize));
    if (pos_ > buf_.size()) pos_ = buf_.size();
}

void MemoryStream::clear() {
    buf_.clear();
    pos_ = 0;
}

bool MemoryStream::saveToFile(const std::string& path) const {
    // An existing file is truncated; the mode 0644 applies only when the file is created.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, buf_.data(), buf_.size());
    // A failed close counts as a failure too, since a write error may be reported only there.
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool MemoryStream::loadFromFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Reads into a separate vector, so a failed read leaves the stream's bytes and position as
    // they were.
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (r == 0) break;
        data.insert(data.end(), chunk, chunk + r);
    }
    ::close(fd);
    if (!ok) return false;
    buf_.swap(data);
    pos_ = 0;
    return true;
}

// ---- FileStream

FileStream::FileStream(const std::string& path, Mode mode, unsigned permissions) : path_(path) {
    // Read, Create and ReadWrite map straight to open flags; permissions matter only when O_CREAT
    // actually creates the file.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateNoFollow:
        // Not truncated before it is known to be a regular file; never waits on a FIFO.
        flags |= O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        break;
    }
    do {
        fd_ = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail("cannot open", path);
    // The file is emptied only after fstat shows a regular file. O_NONBLOCK is then cleared so
    // that later reads and writes block normally.
    if (mode == Mode::CreateNoFollow) {
        struct stat st {};
        const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
        const bool emptied = regular && ::ftruncate(fd_, 0) == 0;
        if (!emptied) {
            // errno is saved because close may change it, then restored so that fail reports the
            // ftruncate error.
            const int err = errno;
            ::close(fd_);
            fd_ = -1;
            if (!regular) throw std::runtime_error("not a regular file \"" + path + "\"");
            errno = err;
            fail("cannot empty", path);
        }
        (void)::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    if (mode == Mode::Create || mode == Mode::CreateNoFollow) {
        // A file that already existed keeps its mode only as far as the caller allows:
        // a dump asked for with 0600 must not stay readable by others.
        struct stat st {};
        // Only narrows the mode. Example: an existing 0644 file asked for with 0600 has 0044
        // outside the allowed bits, so fchmod sets 0644 & 0600 = 0600; a file at 0600 or stricter
        // is left as it is.
        if (::fstat(fd_, &st) == 0 && (st.st_mode & 07777 & ~permissions) != 0)
            (void)::fchmod(fd_, st.st_mode & 07777 & permissions);
    }
}

FileStream::~FileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t FileStream::position() const {
    // The offset lives in the descriptor; a failing lseek is reported as position 0.
    off_t p = ::lseek(fd_, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<int64_t>(p);
}

void FileStream::seek(int64_t pos) {
    // Clamped to the current size, so a seek never moves past the end the way a bare lseek could.
    int64_t sz = size();
    if (pos < 0) pos = 0;
    if (pos > sz) pos = sz;
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) fail("cannot seek in", path_);
}

int64_t FileStream::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}

size_t FileStream::read(void* dst, size_t n) {
    return readAll(fd_, dst, n);
}

void FileStream::write(const void* src, size_t n) {
    if (!writeAll(fd_, src, n)) fail("cannot write", path_);
}

void FileStream::truncate(int64_t newSize) {
    if (newSize < 0) newSize = 0;
    int64_t pos = position();
    int rc;
    do {
        rc = ::ftruncate(fd_, static_cast<off_t>(newSize));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) fail("cannot set the size of", path_);
    // ftruncate leaves the offset alone, so a position beyond the new end is moved back to it,
    // while a position inside stays.
    if (pos > newSize) ::lseek(fd_, static_cast<off_t>(newSize), SEEK_SET);
}

} // namespace platform
