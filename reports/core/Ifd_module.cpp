/*
 * Writes and reads one TIFF image file directory in Intel byte order. WriteInit lays out a page
 * from its size and depth: the row length, the strips with their offsets and byte counts, and the
 * sorted tag entries. Encode then turns these into the file header, the directory and, when there
 * are several strips, the offset and count arrays. The pixel bytes are not part of that buffer. On
 * the reading side, TIFFSource puts memory, a FILE or a platform stream behind one bounds-checked
 * read. readFrom parses the header and the directory, fills the fields with TIFF defaults, checks
 * them, and loads the strip arrays and the colour map. TagData and readArray keep reading through
 * source_, so the last Init call decides where later tag values come from.
 */
#include "reports/core/Ifd_module.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace qv::reports {

namespace {

// Larger images are refused on reading: no page of ours comes near, and a damaged
// directory must not make us allocate gigabytes.
constexpr uint64_t kMaxImageBytes = 512ull << 20;

// Little-endian, as in the "II" files handled here: p[0] is the low byte.
uint32_t get16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// The caller sizes `b`, and no bounds are checked here.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Unknown types give 0. TagData then returns the entry's raw value, and readArray refuses the
// entry.
size_t typeSize(uint16_t type) {
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1; // BYTE, ASCII, SBYTE, UNDEFINED
    case 3:
    case 8:
        return 2; // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
        return 4; // LONG, SLONG, FLOAT
    case 5:
    case 10:
    case 12:
        return 8; // RATIONAL, SRATIONAL, DOUBLE
    default:
        return 0;
    }
}

} // namespace

// The size comes from seeking to the end. If the seek fails or the file is empty, the size stays 0
// and every read of one byte or more fails.
TIFFSource::TIFFSource(std::FILE* file) : file_(file) {
    if (file_ && fseeko(file_, 0, SEEK_END) == 0) {
        const off_t end = ftello(file_);
        if (end > 0) size_ = uint64_t(end);
    }
}

TIFFSource::TIFFSource(platform::Stream& stream) : stream_(&stream) {
    const int64_t s = stream.size();
    // A negative size from the stream counts as an empty source.
    size_ = s > 0 ? uint64_t(s) : 0;
}

bool TIFFSource::read(uint64_t offset, size_t n, void* dst) const {
    // Written as `n > size_ - offset`, so `offset + n` can never wrap. A read of zero bytes at
    // exactly size_ still succeeds.
    if (offset > size_ || uint64_t(n) > size_ - offset) return false;
    if (n == 0) return true;
    if (data_) {
        std::memcpy(dst, data_ + offset, n);
        return true;
    }
    if (file_) {
        if (fseeko(file_, off_t(offset), SEEK_SET) != 0) return false;
        return std::fread(dst, 1, n, file_) == n;
    }
    if (stream_) {
        // The seek result is not checked, and the byte count returned by the read decides the
        // outcome.
        stream_->seek(int64_t(offset));
        return stream_->read(dst, n) == n;
    }
    return false;
}

void TIFD::WriteInit(const platform::Bitmap& bitmap, bool lzw) {
    WriteInit(bitmap.width(), bitmap.height(), bitmap.bitsPerPixel(), lzw);
}

void TIFD::WriteInit(int width, int height, int bpp, bool lzw) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        throw std::invalid_argument("TIFF page of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels: sides must be 1 to 65,535");
    switch (bpp) {
    // Photometric 0 is TIFF WhiteIsZero, 1 is BlackIsZero and 2 is RGB with three 8-bit samples.
    case 1:
        bitsPerSample = 1;
        photometric = 0;
        samplesPerPixel = 1;
        break;
    case 4:
        bitsPerSample = 4;
        photometric = 1;
        samplesPerPixel = 1;
        break;
    case 8:
        bitsPerSample = 8;
        photometric = 1;
        samplesPerPixel = 1;
        break;
    case 24:
        bitsPerSample = 8;
        photometric = 2;
        samplesPerPixel = 3;
        break;
    default:
        throw std::invalid_argument("TIFF page of " + std::to_string(bpp) + " bits per pixel");
    }
    imageWidth = uint32_t(width);
    imageHeight = uint32_t(height);
    bitsPerPixel = bitsPerSample * samplesPerPixel;
    compression = lzw ? 5 : 1;
    fillOrder = orientation = planarConfig = 1;
    predictor = false;
    // Rows are padded to whole bytes. For example, 1,700 pixels at 1 bit give (1700 + 7) / 8 = 213
    // bytes.
    rowSize = (imageWidth * bitsPerPixel + 7) / 8;
    const uint64_t image = uint64_t(rowSize) * imageHeight;
    // Offsets are 32 bits, and a coded strip may come out longer than the raw one.
    if (image > std::numeric_limits<uint32_t>::max() / 2)
        throw std::invalid_argument("TIFF page too large for 32-bit offsets");
    imageSize = uint32_t(image);
    // The strip is the largest whole number of rows that fits kMaxRowsTarget.
    stripSize = (kMaxRowsTarget / rowSize) * rowSize;
    if (stripSize == 0) stripSize = rowSize; // a row longer than the target is a strip of its own
    if (stripSize > imageSize) stripSize = imageSize;
    // Example: rowSize 213, 10 rows and a strip of 639 bytes give imageSize 2,130. That is 3 full
    // strips plus 213 bytes left over, so 4 strips, and the last byte count is 2130 − 639·3 = 213.
    stripCount = imageSize / stripSize + (imageSize % stripSize ? 1 : 0);
    rowsPerStrip = stripSize / rowSize;

    stripOffsets.assign(stripCount, 0);
    stripByteCounts.assign(stripCount, stripSize);
    // A single strip's offset and count fit inside their entries, so the image starts at
    // kFirstStripOffset. With several strips, the offsets array and then the counts array,
    // 4·stripCount bytes each, come first and the image follows them.
    const uint32_t first = stripCount == 1 ? kFirstStripOffset : kFirstStripOffset + 8 * stripCount;
    for (uint32_t i = 0; i < stripCount; ++i)
        stripOffsets[i] = first + stripSize * i;
    stripByteCounts.back() = imageSize - stripSize * (stripCount - 1);

    const bool one = stripCount == 1;
    // The entries stay in ascending tag order, as TIFF requires. Tag 273 points at
    // kFirstStripOffset either way, which is the lone strip or the offsets array. Tag 279 holds
    // the lone byte count inline, or else points just past the offsets array.
    entries = {
        {254, 4, 1, 0},
        {256, 3, 1, imageWidth},
        {257, 3, 1, imageHeight},
        {258, 3, 1, bitsPerSample},
        {259, 3, 1, compression},
        {262, 3, 1, photometric},
        {266, 3, 1, 1},
        {273, 4, stripCount, kFirstStripOffset},
        {274, 3, 1, 1},
        {277, 3, 1, samplesPerPixel},
        {278, 3, 1, rowsPerStrip},
        {279, 4, stripCount, one ? stripByteCounts[0] : kFirstStripOffset + 4 * stripCount},
        {284, 3, 1, 1},
        {317, 3, 1, 1},
    };
    // Zero ends the directory chain, so the file has one page.
    nextIFD = 0;
}

std::vector<uint8_t> TIFD::Encode() const {
    const size_t n = stripOffsets.size();
    // The buffer runs up to kFirstStripOffset, so the directory must end before that point. The
    // strip arrays are added only when there are several strips, matching the layout set by
    // WriteInit.
    std::vector<uint8_t> b(kFirstStripOffset + (n > 1 ? 8 * n : 0), 0);
    b[0] = 'I';
    b[1] = 'I';
    put16(b, 2, 42);
    put32(b, 4, kHeaderSize);
    put16(b, 8, uint32_t(entries.size()));
    size_t at = 10;
    for (const auto& e : entries) {
        put16(b, at, e.tag);
        put16(b, at + 2, e.type);
        put32(b, at + 4, e.count);
        put32(b, at + 8, e.value); // a SHORT's bytes are already in the first two, little-endian
        at += 12;
    }
    put32(b, at, nextIFD);
    if (n > 1) {
        for (size_t i = 0; i < n; ++i)
            put32(b, kFirstStripOffset + 4 * i, stripOffsets[i]);
        for (size_t i = 0; i < n; ++i)
            put32(b, kFirstStripOffset + 4 * (n + i), stripByteCounts[i]);
    }
    return b;
}

// The given offset is used as the directory's position in place of the one in the header.
bool TIFD::ReadInit(const uint8_t* fileImage, size_t size, uint32_t offset) {
    source_ = TIFFSource(fileImage, size);
    return readFrom(source_, offset);
}

bool TIFD::InitFromFile(std::FILE* file) {
    source_ = TIFFSource(file);
    // −1 makes readFrom take the directory offset from the header.
    return readFrom(source_, -1);
}

bool TIFD::InitFromStream(platform::Stream& stream) {
    source_ = TIFFSource(stream);
    return readFrom(source_, -1);
}

// An index out of range gives 0 from this and from each accessor below.
uint16_t TIFD::TagType(size_t index) const {
    return index < entries.size() ? entries[index].tag : 0;
}
uint16_t TIFD::DataType(size_t index) const {
    return index < entries.size() ? entries[index].type : 0;
}
uint32_t TIFD::DataFieldLength(size_t index) const {
    return index < entries.size() ? entries[index].count : 0;
}
uint32_t TIFD::TagPointer(size_t index) const {
    return index < entries.size() ? entries[index].value : 0;
}

// Returns only the first value of an entry, masked to its type's width. Values longer than 4 bytes
// are read from the file at the entry's offset, and a failed read gives 0. A RATIONAL yields its
// numerator this way.
uint32_t TIFD::TagData(size_t index) const {
    if (index >= entries.size()) return 0;
    const TIFDEntry& e = entries[index];
    const size_t sz = typeSize(e.type);
    uint32_t v = e.value;
    // Values of up to four bytes sit in the entry itself, whatever their count.
    if (sz != 0 && uint64_t(sz) * e.count > 4) {
        uint8_t buf[4] = {0, 0, 0, 0};
        if (!source_.read(e.value, sz < 4 ? sz : 4, buf)) return 0;
        v = get32(buf);
    }
    if (sz == 1) return v & 0xFFu;
    if (sz == 2) return v & 0xFFFFu;
    return v;
}

size_t TIFD::GetTagIndex(uint16_t tag) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].tag == tag) return i;
    // entries.size() means that no entry carries the tag. The first matching entry wins.
    return entries.size();
}

size_t TIFD::GetStripeCount() const {
    const size_t i = GetTagIndex(273);
    return i < entries.size() ? entries[i].count : 0;
}

uint8_t TIFD::GetColor(int index, int component) const {
    // The map stores every red value, then every green, then every blue, `per` of each.
    const size_t per = colorMap.size() / 3;
    if (index < 0 || component < 0 || component > 2 || size_t(index) >= per) return 0;
    const double v = colorMap[size_t(component) * per + size_t(index)];
    // A 16-bit level becomes 8 bits as round(√(v+1)) − 1. For example, 65535 gives 256 − 1 = 255,
    // 0 gives 0, and 32767 gives 181 − 1 = 180.
    const long level = std::lround(std::sqrt(v + 1.0)) - 1;
    return uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
}

bool TIFD::readArray(const TIFDEntry& e, std::vector<uint32_t>& out) {
    const size_t sz = typeSize(e.type);
    if (e.type != 3 && e.type != 4) return false;
    // The size check comes before the allocation, so a damaged count cannot allocate more than the
    // source holds.
    if (e.count == 0 || uint64_t(e.count) * sz > source_.size()) return false;
    out.assign(e.count, 0);
    if (uint64_t(e.count) * sz <= 4) {
        for (uint32_t i = 0; i < e.count; ++i)
            out[i] = sz == 2 ? (e.value >> (16 * i)) & 0xFFFFu : e.value;
        return true;
    }
    std::vector<uint8_t> raw(size_t(e.count) * sz);
    if (!source_.read(e.value, raw.size(), raw.data())) return false;
    for (uint32_t i = 0; i < e.count; ++i)
        out[i] = sz == 2 ? get16(&raw[i * 2]) : get32(&raw[i * 4]);
    return true;
}

bool TIFD::readFrom(const TIFFSource& source, int64_t dirOffset) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    uint8_t head[8];
    if (!source.read(0, 8, head)) return fail("file shorter than a TIFF header");
    if (head[0] != 'I' || head[1] != 'I' || get16(head + 2) != 42)
        return fail("not a little-endian TIFF"); // we write and read Intel byte order only
    const uint32_t offset = dirOffset < 0 ? get32(head + 4) : uint32_t(dirOffset);
    uint8_t countBytes[2];
    if (!source.read(offset, 2, countBytes)) return fail("directory offset past the end of the file");
    const uint32_t count = get16(countBytes);
    if (count == 0) return fail("empty directory");
    std::vector<uint8_t> raw(size_t(count) * 12);
    if (!source.read(uint64_t(offset) + 2, raw.size(), raw.data()))
        return fail("directory runs past the end");
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = &raw[size_t(i) * 12];
        entries[i] = {uint16_t(get16(p)), uint16_t(get16(p + 2)), get32(p + 4), get32(p + 8)};
    }
    uint8_t next[4];
    // If the next-directory offset cannot be read, it becomes 0 instead of failing the read.
    nextIFD = source.read(uint64_t(offset) + 2 + raw.size(), 4, next) ? get32(next) : 0;

    auto value = [&](uint16_t tag, uint32_t def) {
        const size_t i = GetTagIndex(tag);
        return i < entries.size() ? TagData(i) : def;
    };
    // Missing tags take TIFF defaults. Rows per strip defaults to the whole height, which means a
    // single strip.
    imageWidth = value(256, 0);
    imageHeight = value(257, 0);
    bitsPerSample = value(258, 1);
    compression = value(259, 1);
    photometric = value(262, 0);
    fillOrder = value(266, 1);
    orientation = value(274, 1);
    samplesPerPixel = value(277, 1);
    rowsPerStrip = value(278, imageHeight);
    planarConfig = value(284, 1);
    predictor = value(317, 1) == 2;

    // These are the same side limits that WriteInit enforces.
    if (imageWidth == 0 || imageHeight == 0 || imageWidth > 65535 || imageHeight > 65535)
        return fail("image size " + std::to_string(imageWidth) + " x " + std::to_string(imageHeight));
    if (samplesPerPixel == 0 || samplesPerPixel > 4 || bitsPerSample == 0 || bitsPerSample > 16)
        return fail("unsupported samples");
    bitsPerPixel = bitsPerSample * samplesPerPixel;
    // Only interleaved samples are supported.
    if (samplesPerPixel > 1 && planarConfig != 1) return fail("separate sample planes");
    if (rowsPerStrip == 0) return fail("zero rows per strip");
    if (rowsPerStrip > imageHeight) rowsPerStrip = imageHeight;
    rowSize = uint32_t((uint64_t(imageWidth) * bitsPerPixel + 7) / 8);
    const uint64_t image = uint64_t(rowSize) * imageHeight;
    // The 512 MiB cap is checked before the cast, so imageSize always fits 32 bits.
    if (image > kMaxImageBytes) return fail("image of " + std::to_string(image) + " bytes");
    imageSize = uint32_t(image);
    // rowsPerStrip is clamped to the height just above, so this product cannot exceed imageSize.
    stripSize = rowSize * rowsPerStrip;

    const size_t so = GetTagIndex(273), sc = GetTagIndex(279);
    if (so == entries.size() || sc == entries.size()) return fail("no strips");
    if (!readArray(entries[so], stripOffsets) || !readArray(entries[sc], stripByteCounts) ||
        stripOffsets.size() != stripByteCounts.size())
        return fail("bad strip arrays");
    stripCount = uint32_t(stripOffsets.size());

    const size_t cm = GetTagIndex(320);
    // Cleared so that a map from an earlier read does not survive an image without one.
    colorMap.clear();
    if (photometric == 3 && cm < entries.size()) {
        const TIFDEntry& e = entries[cm];
        // A palette holds 3 · 2^bits SHORT values, so 8 bits need 768.
        if (bitsPerSample > 8 || e.type != 3 || e.count != 3u << bitsPerSample) return fail("bad colour map");
        std::vector<uint8_t> rawMap(size_t(e.count) * 2);
        if (!source.read(e.value, rawMap.size(), rawMap.data())) return fail("colour map past the end");
        colorMap.resize(e.count);
        for (uint32_t i = 0; i < e.count; ++i)
            colorMap[i] = uint16_t(get16(&rawMap[size_t(i) * 2]));
    }
    return true;
}

} // namespace qv::reports
