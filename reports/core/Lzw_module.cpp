#include "reports/core/Lzw_module.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace qv::reports {

void TLZW::outputFull() {
    throw std::length_error("LZW output buffer too small");
}

size_t TLZW::MaxEncodedLength(size_t n) {
    // Every input byte starts at most one code; add the clear codes (one per table of
    // 3,836 new entries), the last string and the end code, each at most 12 bits wide,
    // and the byte where the next code would start.
    const size_t codes = n + n / 1024 + 4;
    return codes * 12 / 8 + 2;
}

void TLZW::resetChildren() {
    std::memset(firstChild_, 0xFF, sizeof firstChild_);
    if (runs_.size() != 256) runs_.resize(256);
    for (int b = 0; b < 256; ++b)
        runs_[size_t(b)].assign(1, uint16_t(b));
}

void TLZW::Initialize() {
    for (int i = 0; i < 256; ++i) {
        prefix_[i] = ClearCode; // no prefix
        lastByte_[i] = uint8_t(i);
        firstByte_[i] = uint8_t(i);
        length_[i] = 1;
        runLength_[i] = 1;
    }
    lastCode_ = EndOfInformation;
    width_ = 9;
    resetChildren();
}

size_t TLZW::EncodeLZW(const uint8_t* input, uint8_t* output, size_t outputSize, size_t& length) {
    Initialize();
    out_ = output;
    outSize_ = outputSize;
    bitPos_ = 0;
    putCode(ClearCode);
    if (length > 0) {
        // Local views of the tables: the output writes cannot alias them then.
        const uint8_t* const in = input;
        const size_t n = length;
        uint32_t* const firstChild = firstChild_;
        uint32_t* const nextSibling = nextSibling_;
        uint8_t* const lastByte = lastByte_;
        uint16_t* const runLength = runLength_;
        uint16_t cur = in[0];
        for (size_t i = 1; i < n; ++i) {
            const uint8_t b = in[i];
            if (runLength[cur] != 0 && lastByte[cur] == b) {
                // cur is b repeated m times: take the longest run the table knows that the
                // input still follows, as the byte-by-byte walk would.
                const std::vector<uint16_t>& run = runs_[b];
                const size_t m = runLength[cur];
                if (m < run.size()) {
                    const size_t limit = std::min(run.size() - m, n - i);
                    size_t r = 1;
                    const uint64_t eight = 0x0101010101010101ull * b;
                    for (uint64_t w; r + 8 <= limit; r += 8) {
                        std::memcpy(&w, in + i + r, 8);
                        if (w != eight) break;
                    }
                    while (r < limit && in[i + r] == b)
                        ++r;
                    cur = run[m + r - 1];
                    i += r - 1;
                    continue;
                }
            }
            // Each link carries the byte of the code it leads to: one load per step.
            uint32_t link = firstChild[cur];
            while ((link >> 16) != b && (link & 0xFFFF) != kNone)
                link = nextSibling[link & 0xFFFF];
            if ((link >> 16) == b) {
                cur = uint16_t(link);
                continue;
            }
            putCode(cur);
            const uint16_t added = ++lastCode_;
            prefix_[added] = cur;
            lastByte[added] = b;
            nextSibling[added] = firstChild[cur];
            firstChild[cur] = (uint32_t(b) << 16) | added;
            if (runLength[cur] != 0 && lastByte[cur] == b) {
                runLength[added] = uint16_t(runLength[cur] + 1);
                runs_[b].push_back(added);
            } else {
                runLength[added] = 0;
            }
            cur = b;
            if (added == 511 || added == 1023 || added == 2047) {
                ++width_;
            } else if (added == 4093) {
                putCode(ClearCode);
                width_ = 9;
                resetChildren();
                lastCode_ = EndOfInformation;
            }
        }
        putCode(cur);
        // A reader adds one more entry on reading that code and widens one entry early:
        // the end code has to come at the width it will read with.
        if (lastCode_ == 510 || lastCode_ == 1022 || lastCode_ == 2046) ++width_;
    }
    putCode(EndOfInformation);
    resetChildren();
    length = (bitPos_ >> 3) + 1;
    out_ = nullptr;
    return length;
}

size_t TLZW::SmoothEncodeLZW(const uint8_t* input, uint8_t* output, size_t outputSize, size_t& length,
                             TSmoothRange shift) {
    if (shift < 0 || shift > 4) throw std::invalid_argument("LZW smoothing shift outside 0 to 4");
    const uint8_t mask = uint8_t((0xFFu >> shift) << shift);
    std::unique_ptr<uint8_t[]> masked(new uint8_t[length ? length : 1]);
    for (size_t i = 0; i < length; ++i)
        masked[i] = input[i] & mask;
    return EncodeLZW(masked.get(), output, outputSize, length);
}

size_t TLZW::DecodeLZW(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputSize) {
    Initialize();
    const size_t totalBits = inputLength * 8;
    size_t bitPos = 0;
    size_t outPos = 0;
    uint16_t prev = ClearCode;

    auto readCode = [&](uint16_t& code) {
        if (bitPos + size_t(width_) > totalBits) return false;
        const size_t byte = bitPos >> 3;
        uint32_t v = uint32_t(input[byte]) << 16;
        if (byte + 1 < inputLength) v |= uint32_t(input[byte + 1]) << 8;
        if (byte + 2 < inputLength) v |= input[byte + 2];
        code = uint16_t((v >> (24 - width_ - int(bitPos & 7))) & ((1u << width_) - 1));
        bitPos += size_t(width_);
        return true;
    };
    // Writes code's string; false when the output is full (the string is cut to fit).
    auto emit = [&](uint16_t code) {
        const size_t len = length_[code];
        size_t room = outputSize - outPos;
        size_t j = len;
        for (uint16_t c = code; j > 0; c = prefix_[c]) {
            --j;
            if (j < room) output[outPos + j] = lastByte_[c];
        }
        if (len > room) {
            outPos = outputSize;
            return false;
        }
        outPos += len;
        return true;
    };
    auto add = [&](uint16_t pre, uint8_t first) {
        if (lastCode_ >= kTableSize - 1) return false;
        const uint16_t e = ++lastCode_;
        prefix_[e] = pre;
        lastByte_[e] = first;
        firstByte_[e] = firstByte_[pre];
        length_[e] = uint16_t(length_[pre] + 1);
        if (e == 510 || e == 1022 || e == 2046)
            ++width_;
        else if (e == 4093)
            width_ = 9; // the writer follows this entry with a clear code
        return true;
    };

    uint16_t code;
    while (outPos < outputSize && readCode(code)) {
        if (code == EndOfInformation) break;
        if (code == ClearCode) {
            Initialize();
            prev = ClearCode;
            continue;
        }
        if (prev == ClearCode) {
            // After a reset only single bytes are known.
            if (code > 255) break;
            if (!emit(code)) break;
            prev = code;
            continue;
        }
        if (code <= lastCode_) {
            if (!add(prev, firstByte_[code])) break;
            if (!emit(code)) break;
        } else if (code == lastCode_ + 1) {
            if (!add(prev, firstByte_[prev])) break;
            if (!emit(code)) break;
        } else {
            break;
        }
        prev = code;
    }
    return outPos;
}

} // namespace qv::reports
