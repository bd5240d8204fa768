#pragma once
// Byte streams in the role of the class library's memory and file streams.
// Positions and sizes are in bytes; reading past the end returns fewer bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Stream {
public:
    virtual ~Stream() = default;
    virtual int64_t position() const = 0;
    virtual void seek(int64_t pos) = 0; // clamped to 0 .. size()
    virtual int64_t size() const = 0;
    virtual size_t read(void* dst, size_t n) = 0;      // returns bytes read
    virtual void write(const void* src, size_t n) = 0; // throws std::runtime_error on failure
    virtual void truncate(int64_t newSize) = 0;        // also moves position to min(position, newSize)
    void write(const std::string& s) { write(s.data(), s.size()); }
};

class MemoryStream final : public Stream {
public:
    int64_t position() const override;
    void seek(int64_t pos) override;
    int64_t size() const override;
    size_t read(void* dst, size_t n) override;
    void write(const void* src, size_t n) override;
    void truncate(int64_t newSize) override;
    using Stream::write;

    void clear(); // size 0, position 0
    const uint8_t* data() const { return buf_.data(); }
    const std::vector<uint8_t>& bytes() const { return buf_; }
    std::vector<uint8_t>& bytes() { return buf_; }  // direct access; keep position <= size
    bool saveToFile(const std::string& path) const; // false on any failure
    bool loadFromFile(const std::string& path);     // false on any failure; position 0

private:
    std::vector<uint8_t> buf_;
    size_t pos_ = 0;
};

class FileStream final : public Stream {
public:
    // CreateNoFollow: as Create, but a symbolic link as the last component, or anything
    // there that is not a regular file (a device, a FIFO), is refused and left alone.
    enum class Mode { Read, Create /* truncate or create, read+write */, ReadWrite, CreateNoFollow };
    // Throws std::runtime_error naming the path when the file cannot be opened.
    FileStream(const std::string& path, Mode mode, unsigned permissions = 0644);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int64_t position() const override;
    void seek(int64_t pos) override;
    int64_t size() const override;
    size_t read(void* dst, size_t n) override;
    void write(const void* src, size_t n) override;
    void truncate(int64_t newSize) override;
    using Stream::write;

private:
    int fd_ = -1;
    std::string path_;
};

} // namespace platform
