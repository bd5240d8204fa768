// Coded strips come from TIFF files we did not write: any bytes must decode within
// the output bound. The first two bytes choose the output size; when the input is
// our own coding of the rest, the decoder must give the rest back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "reports/core/Lzw_module.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t room = (size_t(data[0]) << 8) | data[1];
    data += 2;
    size -= 2;
    auto coder = std::make_unique<TLZW>();
    std::vector<uint8_t> out(room);
    const size_t got = coder->DecodeLZW(data, size, out.data(), out.size());
    if (got > room) std::abort();

    // Round trip of the same bytes as plain data.
    std::vector<uint8_t> coded(TLZW::MaxEncodedLength(size), 0);
    size_t length = size;
    coder->EncodeLZW(data, coded.data(), coded.size(), length);
    std::vector<uint8_t> back(size + 1);
    if (coder->DecodeLZW(coded.data(), length, back.data(), back.size()) != size) std::abort();
    if (size && std::memcmp(back.data(), data, size) != 0) std::abort();
    return 0;
}
