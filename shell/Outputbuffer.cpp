/*
 * Keeps one library's output buffer zero except where the running entry call wrote, and lays
 * output records into it. A Call first clears what earlier calls wrote, then points a thread-local
 * at its buffer; writeRecord reports each record through noteWritten, which raises the buffer's
 * written mark only for bytes inside that buffer. The next Call then zeroes just that prefix, not
 * the whole allocation. Calls nest: each restores the pointer it found.
 */
#include "shell/Outputbuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qv::shell {

namespace {

// The buffer of the entry call this thread is running, if any.
thread_local OutputBuffer* runningCall = nullptr;

// Fills exactly `width` places right to left, zero-padded; digits above the width are dropped, so
// 123 in width 2 gives "23".
void putDigits(char* at, size_t value, size_t width) {
    for (size_t i = width; i-- > 0; value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
}

} // namespace

void OutputBuffer::Free::operator()(char* p) const {
    std::free(p);
}

bool OutputBuffer::allocate(size_t size) {
    release();
    // calloc hands over pages that are zero already: a fresh buffer costs nothing to clear.
    bytes_.reset(static_cast<char*>(std::calloc(size, 1)));
    if (!bytes_) return false;
    size_ = size;
    return true;
}

void OutputBuffer::release() {
    bytes_.reset();
    size_ = 0;
    written_ = 0;
}

void OutputBuffer::markWritten(size_t end) {
    // Clamped to size_ and never lowered, so each record only widens the prefix the next clear
    // zeroes.
    written_ = std::max(written_, std::min(end, size_));
}

void OutputBuffer::clearWritten() {
    if (written_ > 0) std::memset(bytes_.get(), 0, written_);
    written_ = 0;
}

OutputBuffer::Call::Call(OutputBuffer& buffer) : previous_(runningCall) {
    buffer.clearWritten();
    runningCall = &buffer;
}

OutputBuffer::Call::~Call() {
    runningCall = previous_;
}

void noteWritten(const char* at, size_t n) {
    OutputBuffer* buffer = runningCall;
    if (buffer == nullptr || !*buffer || n == 0) return;
    const char* begin = buffer->data();
    if (at < begin || at >= begin + buffer->size()) return;
    buffer->markWritten(static_cast<size_t>(at - begin) + n);
}

RecordResult writeRecord(char* at, size_t room, std::string_view name, const uint8_t* document, size_t length,
                         size_t maxDocument) {
    RecordResult r;
    if (name.size() > kMaxRecordName) {
        name = name.substr(0, kMaxRecordName);
        r.nameCut = true;
    }
    r.overLimit = length > maxDocument;
    // Only the asked record is checked against the room: name "ab" with a 5-byte document needs
    // 2+2+8+5 = 17 bytes.
    if (!r.nameCut && !r.overLimit && 2 + name.size() + 8 + length > room) r.overRoom = true;
    if (r.nameCut || r.overLimit || r.overRoom) {
        document = reinterpret_cast<const uint8_t*>(kErrDocument);
        length = sizeof kErrDocument - 1;
    }
    const size_t total = 2 + name.size() + 8 + length;
    if (at == nullptr || total > room) return r;
    putDigits(at, name.size(), 2);
    if (!name.empty()) std::memcpy(at + 2, name.data(), name.size());
    putDigits(at + 2 + name.size(), length, 8);
    if (length > 0) std::memcpy(at + 10 + name.size(), document, length);
    noteWritten(at, total);
    r.length = total;
    return r;
}

} // namespace qv::shell
