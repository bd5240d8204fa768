#pragma once
// The output buffer of a library and the one writer of its output records.
//
// Output record: 2 ASCII digits (name length) | name | 8 ASCII digits (document
// length) | document. A record that cannot be written as asked is not dropped: its
// document becomes the three bytes "Err" (its name cut to 99 bytes when longer), and
// only when not even that fits is nothing written. Nothing is ever written past the
// room given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qv::shell {

// Allocated zeroed; between calls only the part an earlier call wrote is cleared, so
// after every call the buffer holds that call's bytes and then zero bytes to its end.
class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Replaces the buffer by `size` zero bytes; false (and no buffer) when the memory
    // could not be had.
    bool allocate(size_t size);
    void release();

    char* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    explicit operator bool() const { return bytes_ != nullptr; }

    // Notes that bytes [0, end) may no longer be zero.
    void markWritten(size_t end);
    // Zeroes what was written since the last clear.
    void clearWritten();

    // One entry call's use of the buffer: clears what earlier calls wrote, and while
    // it lasts the record writes of this thread into the buffer are noted, so the next
    // call clears them.
    class Call {
    public:
        explicit Call(OutputBuffer& buffer);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        OutputBuffer* previous_;
    };

private:
    struct Free {
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Free> bytes_;
    size_t size_ = 0;
    size_t written_ = 0;
};

// Notes a write of `n` bytes at `at` when it lies in the buffer of this thread's
// running call; other memory is left alone.
void noteWritten(const char* at, size_t n);

inline constexpr size_t kMaxRecordName = 99;
inline constexpr char kErrDocument[] = "Err";

struct RecordResult {
    size_t length = 0;      // bytes written; 0 when not even the "Err" record fits
    bool nameCut = false;   // the name was over 99 bytes: cut, with the "Err" document
    bool overLimit = false; // the document was over the caller's limit: "Err"
    bool overRoom = false;  // the record would have run past the room: "Err"
};

// Writes one output record at `at` within `room` bytes (`at` may be null: no room).
// `maxDocument` is the longest document the caller lets a record carry.
RecordResult writeRecord(char* at, size_t room, std::string_view name, const uint8_t* document, size_t length,
                         size_t maxDocument);

} // namespace qv::shell
