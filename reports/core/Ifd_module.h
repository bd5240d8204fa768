#pragma once
// TIFD: one TIFF image file directory. Built from a bitmap for writing (the fixed
// 14-entry little-endian layout of our page files), or read from a file image, an open
// file or a stream for loading. Every offset and count read is checked against the
// data available.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/vcl/Stream.h"

namespace qv::reports {

// Random access to the bytes of a TIFF, wherever they are.
class TIFFSource {
public:
    TIFFSource(const uint8_t* data, size_t size) : data_(data), size_(uint64_t(size)) {}
    explicit TIFFSource(std::FILE* file);
    explicit TIFFSource(platform::Stream& stream);

    uint64_t size() const { return size_; }
    // False when the range is not wholly inside the data or cannot be read.
    bool read(uint64_t offset, size_t n, void* dst) const;

private:
    const uint8_t* data_ = nullptr;
    std::FILE* file_ = nullptr;
    platform::Stream* stream_ = nullptr;
    uint64_t size_ = 0;
};

struct TIFDEntry {
    uint16_t tag = 0;
    uint16_t type = 0; // 1 BYTE, 3 SHORT, 4 LONG
    uint32_t count = 0;
    uint32_t value = 0; // the raw value field (a SHORT sits in its first two bytes)
};

class TIFD {
public:
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kEntryCount = 14;
    static constexpr uint32_t kFirstStripOffset = 182; // header, count, 14 entries, next offset
    static constexpr uint32_t kMaxRowsTarget = 32768;  // strips hold whole rows within this size

    // Writing: the directory of a bitmap of 1, 4, 8 or 24 bits. Throws
    // std::invalid_argument for another depth or a side above 65,535.
    void WriteInit(const platform::Bitmap& bitmap, bool lzw);
    // The same for a picture of that size and depth.
    void WriteInit(int width, int height, int bitsPerPixel, bool lzw);
    // The header, the directory and (several strips) the offset and count arrays, as
    // they stand now: 182 + 8 x n bytes, or 182 for one strip.
    std::vector<uint8_t> Encode() const;

    // Reading the first directory (its offset in bytes 4 to 7). False, with a reason in
    // `error`, for anything that does not fit the data.
    bool ReadInit(const uint8_t* fileImage, size_t size, uint32_t offset);
    bool InitFromFile(std::FILE* file);
    bool InitFromStream(platform::Stream& stream);

    uint16_t TagType(size_t index) const;
    uint16_t DataType(size_t index) const;
    uint32_t DataFieldLength(size_t index) const;
    uint32_t TagPointer(size_t index) const;
    // The value; for several elements the first one. 0 for an index beyond the table.
    uint32_t TagData(size_t index) const;
    // Index of the first entry with the tag, or the entry count when there is none.
    size_t GetTagIndex(uint16_t tag) const;
    size_t GetStripeCount() const;
    // 8-bit level of a colour-map entry: round(sqrt(v + 1)) - 1.
    uint8_t GetColor(int index, int component) const;

    std::vector<TIFDEntry> entries;
    uint32_t imageWidth = 0, imageHeight = 0;
    uint32_t bitsPerSample = 0, bitsPerPixel = 0;
    uint32_t compression = 1, photometric = 0, fillOrder = 1, orientation = 1;
    uint32_t samplesPerPixel = 1, rowsPerStrip = 0, planarConfig = 1;
    bool predictor = false;
    uint32_t rowSize = 0, imageSize = 0, stripSize = 0, stripCount = 0;
    std::vector<uint32_t> stripOffsets, stripByteCounts;
    uint32_t nextIFD = 0;
    std::vector<uint16_t> colorMap; // 3 x 2^bitsPerSample entries when read
    std::string error;

    // Where a directory read by the loaders came from (for the strips).
    const TIFFSource& Source() const { return source_; }

private:
    // offset < 0: the one the header gives.
    bool readFrom(const TIFFSource& source, int64_t offset);
    bool readArray(const TIFDEntry& e, std::vector<uint32_t>& out);
    TIFFSource source_{nullptr, 0};
};

} // namespace qv::reports
