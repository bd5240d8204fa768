#pragma once
// TLZW: the LZW coder of TIFF strips (compression 5): 8-bit symbols, codes of 9 to
// 12 bits packed most significant bit first, the code width growing one code early
// as every TIFF reader expects. One object codes one strip; it is large (the string
// table and the encoder's child lists), so callers keep it off hot paths' stacks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::reports {

// How many low bits of every byte the smooth encoder clears (0 to 4).
using TSmoothRange = int;

class TLZW {
public:
    static constexpr uint16_t ClearCode = 256;
    static constexpr uint16_t EndOfInformation = 257;
    static constexpr uint16_t FirstFreeCode = 258;

    // An output size that no input of n bytes can overflow.
    static size_t MaxEncodedLength(size_t n);

    // Codes `length` bytes of `input` into `output` (room for `outputSize` bytes, zero-filled
    // by the caller: codes are OR-ed in). `length` becomes the coded length, which counts
    // the byte where the next code would start; it is also returned. Throws
    // std::length_error when the output would pass `outputSize`.
    size_t EncodeLZW(const uint8_t* input, uint8_t* output, size_t outputSize, size_t& length);
    // The same after clearing the lowest `shift` bits of every input byte.
    size_t SmoothEncodeLZW(const uint8_t* input, uint8_t* output, size_t outputSize, size_t& length,
                           TSmoothRange shift);
    // Decodes until the end code, the end of the input, a code that cannot be right, or a
    // full output (the string that fills it is cut). Returns the bytes written.
    size_t DecodeLZW(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputSize);

    // Resets the string table to the single bytes and the two special codes.
    void Initialize();

private:
    static constexpr int kTableSize = 4096;
    static constexpr uint16_t kNone = 0xFFFF;

    void putCode(uint16_t code) {
        const size_t byte = bitPos_ >> 3;
        const int used = int(bitPos_ & 7);
        const int bytes = (used + width_ + 7) / 8;
        // The coded length also counts the byte after the code, so that one must fit too.
        if (byte + size_t(bytes) + 1 > outSize_) outputFull();
        const uint32_t v = uint32_t(code) << (32 - width_ - used);
        out_[byte] |= uint8_t(v >> 24);
        if (bytes > 1) out_[byte + 1] |= uint8_t(v >> 16);
        if (bytes > 2) out_[byte + 2] |= uint8_t(v >> 8);
        bitPos_ += size_t(width_);
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void outputFull();
    void resetChildren();

    // String table: prefix code, last byte, first byte and length of each code's string.
    uint16_t prefix_[kTableSize];
    uint8_t lastByte_[kTableSize];
    uint8_t firstByte_[kTableSize];
    uint16_t length_[kTableSize];
    // Encoder's child lists: the codes whose prefix is a code, as singly linked lists.
    // A link holds the code it leads to in its low 16 bits and that code's last byte
    // above them; no link is all ones.
    uint32_t firstChild_[kTableSize];
    uint32_t nextSibling_[kTableSize];
    // Encoder's runs: for a string of one repeated byte its length (else 0), and for each
    // byte the codes of its runs by length (runs_[b][k] is b repeated k + 1 times). Runs
    // of a byte are added in length order, so a long stretch of one byte can be matched
    // in one step instead of one table walk per byte.
    uint16_t runLength_[kTableSize];
    std::vector<std::vector<uint16_t>> runs_;

    uint16_t lastCode_ = EndOfInformation;
    int width_ = 9;
    uint8_t* out_ = nullptr;
    size_t outSize_ = 0;
    size_t bitPos_ = 0;
};

} // namespace qv::reports
