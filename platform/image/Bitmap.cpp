/*
 * Holds uncompressed 1-, 4-, 8- and 24-bit bitmaps as rows of packed pixels, top row first and
 * each padded to four bytes, with a palette of 0xRRGGBB entries, and reads and writes them as BMP
 * files. Indexed pixels hold palette indices while 24-bit pixels hold colours. Changing depth or
 * palette therefore goes through remapPixels, which maps colours to the target palette by nearest
 * entry. loadFromMemory checks every header field and size against the buffer before copying rows,
 * and saveToMemory always writes a bottom-up file with a 40-byte header and a full palette.
 */
#include "platform/image/Bitmap.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/vcl/Stream.h"

namespace platform {

namespace {

// Both the constructor and the loader refuse sides above this.
constexpr int kMaxSide = 65535;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Bits per row rounded up to a 32-bit word: width 10 at 1 bit gives 4 bytes, width 5 at 24 bits
// gives 120 bits, so 16 bytes.
size_t strideFor(int width, int bpp) {
    return ((size_t(width) * size_t(bpp) + 31) / 32) * 4;
}

// Little-endian readers and writers, the byte order of every BMP field.
uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Index of the palette entry nearest the colour (squared distance in RGB, first wins).
uint32_t nearestEntry(const std::vector<uint32_t>& pal, uint32_t rgb) {
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    uint32_t best = 0;
    // bestD of -1 marks no entry seen yet, so an empty palette gives 0. The strict comparison
    // keeps the first of equal distances, and an exact match ends the search.
    long bestD = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
        const int dr = r - int((pal[i] >> 16) & 0xFF), dg = g - int((pal[i] >> 8) & 0xFF),
                  db = b - int(pal[i] & 0xFF);
        const long d = long(dr) * dr + long(dg) * dg + long(db) * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = uint32_t(i);
            if (d == 0) break;
        }
    }
    return best;
}

// Moves every pixel of `src` into `dst` (same size) through its colour.
void remapPixels(const Bitmap& src, Bitmap& dst) {
    // dst must already have its depth and palette; its palette decides the target indices.
    const std::vector<uint32_t>& pal = dst.palette();
    if (src.bitsPerPixel() != 24) {
        // Indexed source: one lookup per palette entry, not per pixel.
        const size_t n = size_t(1) << src.bitsPerPixel();
        std::vector<uint32_t> map(n);
        for (size_t i = 0; i < n; ++i) {
            // Source indices past the source palette read as black; a 24-bit target takes the
            // colour itself rather than an index.
            const uint32_t c = i < src.palette().size() ? src.palette()[i] & 0xFFFFFFu : 0u;
            map[i] = dst.bitsPerPixel() == 24 ? c : nearestEntry(pal, c);
        }
        if (dst.bitsPerPixel() == 24) {
            for (int y = 0; y < src.height(); ++y)
                for (int x = 0; x < src.width(); ++x)
                    dst.setPixel(x, y, map[src.pixel(x, y)]);
            return;
        }
        const int sb = src.bitsPerPixel(), db = dst.bitsPerPixel(), w = src.width();
        if (sb < db && db != 24) {
            // Widening, as page bitmaps go from 1 to 4 and 4 to 8 bits: each source byte
            // becomes a fixed run of target bytes, taken from a table.
            const int perByte = 8 / sb, outBytes = perByte * db / 8;
            // From 1 to 4 bits a source byte holds 8 pixels and becomes 4 bytes, from 4 to 8 bits
            // 2 pixels become 2 bytes, and from 1 to 8 bits 8 pixels become 8 bytes.
            std::vector<uint8_t> table(256 * size_t(outBytes), 0);
            for (int v = 0; v < 256; ++v)
                for (int k = 0; k < perByte; ++k) {
                    // Pixel k of byte v sits k*sb bits below the top. Its mapped index goes k*db
                    // bits into the run, so for 4-bit targets k=0 fills the high nibble (shift 4)
                    // and k=1 the low one (shift 0).
                    const uint32_t m = map[(v >> (8 - sb * (k + 1))) & ((1 << sb) - 1)];
                    const int bit = k * db;
                    table[size_t(v * outBytes + bit / 8)] |= uint8_t(m << (8 - db - bit % 8));
                }
            // full counts source bytes whose pixels all lie inside the width, and rest the pixels
            // of a last partial byte: width 10 at 1 bit gives full 1 and rest 2.
            const size_t full = size_t(w) / size_t(perByte), rest = size_t(w) % size_t(perByte);
            for (int y = 0; y < src.height(); ++y) {
                const uint8_t* s = src.row(y);
                uint8_t* d = dst.row(y);
                // The run length is a compile-time constant, so each memcpy has a fixed size.
                auto copyRuns = [&](auto width) {
                    constexpr size_t n = decltype(width)::value;
                    for (size_t i = 0; i < full; ++i)
                        std::memcpy(d + i * n, &table[size_t(s[i]) * n], n);
                };
                if (outBytes == 2)
                    copyRuns(std::integral_constant<size_t, 2>{});
                else if (outBytes == 4)
                    copyRuns(std::integral_constant<size_t, 4>{});
                else
                    copyRuns(std::integral_constant<size_t, 8>{});
                if (rest) {
                    // The last byte's pixels beyond the width stay 0.
                    for (size_t k = 0; k < rest; ++k) {
                        const int x = int(full * size_t(perByte) + k);
                        dst.setPixel(x, y, map[src.pixel(x, y)]);
                    }
                }
            }
            return;
        }
        // Whole rows: indices unpacked, mapped, packed again (pages are millions of pixels).
        std::vector<uint8_t> idx(size_t(w) + 8);
        // idx has eight spare slots for the writes past the width when 4- or 1-bit rows unpack by
        // twos or eights.
        for (int y = 0; y < src.height(); ++y) {
            const uint8_t* s = src.row(y);
            if (sb == 8) {
                for (int x = 0; x < w; ++x)
                    idx[size_t(x)] = uint8_t(map[s[x]]);
            } else if (sb == 4) {
                // For odd widths the last step reads the padding nibble of the row's last byte,
                // which lies within the stride; its index lands in a spare slot.
                for (int x = 0; x < w; x += 2) {
                    idx[size_t(x)] = uint8_t(map[s[x >> 1] >> 4]);
                    idx[size_t(x) + 1] = uint8_t(map[s[x >> 1] & 0x0F]);
                }
            } else {
                for (int x = 0; x < w; x += 8) {
                    const uint8_t b = s[x >> 3];
                    for (int k = 0; k < 8; ++k)
                        idx[size_t(x + k)] = uint8_t(map[(b >> (7 - k)) & 1]);
                }
            }
            uint8_t* d = dst.row(y);
            if (db == 8) {
                std::memcpy(d, idx.data(), size_t(w));
            } else if (db == 4) {
                // An odd width leaves the last byte's low nibble 0.
                for (int x = 0; x < w; x += 2)
                    d[x >> 1] = uint8_t((idx[size_t(x)] << 4) | (x + 1 < w ? idx[size_t(x) + 1] & 0x0F : 0));
            } else {
                for (int x = 0; x < w; x += 8) {
                    uint8_t b = 0;
                    // Stops at the width, so the padding bits stay 0.
                    for (int k = 0; k < 8 && x + k < w; ++k)
                        b = uint8_t(b | ((idx[size_t(x + k)] & 1) << (7 - k)));
                    d[x >> 3] = b;
                }
            }
        }
        return;
    }
    if (dst.bitsPerPixel() == 24) {
        // Same width and depth give the same stride, so the bytes copy as they are.
        dst.pixels() = src.pixels();
        return;
    }
    // Neighbouring pixels often share a colour, so the last match is reused; starting from colour
    // 0 already matched keeps that cache right from the first pixel.
    uint32_t lastColor = 0, lastIndex = nearestEntry(pal, 0);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const uint32_t c = src.pixel(x, y);
            if (c != lastColor) {
                lastColor = c;
                lastIndex = nearestEntry(pal, c);
            }
            dst.setPixel(x, y, lastIndex);
        }
}

} // namespace

std::vector<uint32_t> Bitmap::defaultPalette(int bpp) {
    // 1 bit gives black then white, 4 and 8 bits give grey ramps from black to white, and any
    // other depth gives no palette.
    if (bpp == 1) return {0x000000u, 0xFFFFFFu};
    if (bpp != 4 && bpp != 8) return {};
    const int n = 1 << bpp;
    std::vector<uint32_t> pal(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // At 4 bits entry 1 is 1*255/15 = 17, that is 0x111111; at 8 bits entry i is grey level i.
        const uint32_t g = uint32_t(i * 255 / (n - 1));
        pal[size_t(i)] = (g << 16) | (g << 8) | g;
    }
    return pal;
}

// For each index of this bitmap, the nearest entry of the default palette at the given depth;
// empty when bpp_ is 0 or 24.
std::vector<uint32_t> Bitmap::entriesAt(int bitsPerPixel) const {
    if (bpp_ == 0 || bpp_ == 24) return {};
    const std::vector<uint32_t> target = defaultPalette(bitsPerPixel);
    const size_t n = size_t(1) << bpp_;
    std::vector<uint32_t> map(n);
    for (size_t i = 0; i < n; ++i)
        map[i] = nearestEntry(target, i < palette_.size() ? palette_[i] & 0xFFFFFFu : 0u);
    return map;
}

Bitmap Bitmap::convertedTo(int bitsPerPixel) const {
    if (empty()) return Bitmap();
    Bitmap out(width_, height_, bitsPerPixel);
    out.xPixelsPerMeter = xPixelsPerMeter;
    out.yPixelsPerMeter = yPixelsPerMeter;
    // out carries the default palette, so the raw bytes are copied only when the depth matches and
    // this palette equals that default.
    if (bitsPerPixel == bpp_ && palette_ == out.palette_) {
        out.pixels_ = pixels_;
        return out;
    }
    remapPixels(*this, out);
    return out;
}

void Bitmap::setPaletteRemapped(const std::vector<uint32_t>& palette) {
    if (empty() || bpp_ == 24) return;
    // An empty palette, or one with more entries than the depth can index, is refused.
    if (palette.empty() || palette.size() > (size_t(1) << bpp_))
        throw std::invalid_argument("Bitmap: palette of " + std::to_string(palette.size()) + " entries");
    // Nothing moves when every entry maps onto itself (a grey page given a grey ramp).
    bool identity = true;
    // Only the current entries are checked: when each one's nearest new entry has its own index,
    // the stored indices already name the right colours.
    for (size_t i = 0; i < palette_.size() && identity; ++i)
        identity = nearestEntry(palette, palette_[i] & 0xFFFFFFu) == i;
    if (!identity) {
        Bitmap out(width_, height_, bpp_);
        out.palette_ = palette;
        remapPixels(*this, out);
        pixels_ = std::move(out.pixels_);
    }
    palette_ = palette;
    // A short palette is padded with black up to the depth's full count.
    palette_.resize(size_t(1) << bpp_, 0);
}

Bitmap::Bitmap(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw std::invalid_argument("Bitmap: unsupported depth " + std::to_string(bitsPerPixel));
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("Bitmap: bad size " + std::to_string(width) + " x " +
                                    std::to_string(height));
    width_ = width;
    height_ = height;
    bpp_ = bitsPerPixel;
    stride_ = strideFor(width, bitsPerPixel);
    // Zeroed rows mean index 0 everywhere, which is black with the default palettes, and black at
    // 24 bits.
    pixels_.assign(stride_ * size_t(height), 0);
    palette_ = defaultPalette(bitsPerPixel);
}

uint32_t Bitmap::pixel(int x, int y) const {
    // A pixel outside the bitmap reads as 0; setPixel likewise ignores writes outside it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* r = row(y);
    switch (bpp_) {
    case 1:
        // The leftmost pixel sits in the byte's most significant bit; at 4 bits even x is the high
        // nibble.
        return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
    case 8:
        return r[x];
    default: {
        const uint8_t* p = r + size_t(x) * 3; // stored blue, green, red
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    }
}

void Bitmap::setPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* r = row(y);
    switch (bpp_) {
    case 1: {
        const uint8_t mask = uint8_t(0x80u >> (x & 7));
        if (value & 1u)
            r[x >> 3] |= mask;
        else
            r[x >> 3] &= uint8_t(~mask);
        break;
    }
    case 4: {
        uint8_t& b = r[x >> 1];
        if (x & 1)
            b = uint8_t((b & 0xF0u) | (value & 0x0Fu));
        else
            b = uint8_t((b & 0x0Fu) | ((value & 0x0Fu) << 4));
        break;
    }
    case 8:
        r[x] = uint8_t(value);
        break;
    default: {
        uint8_t* p = r + size_t(x) * 3;
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        break;
    }
    }
}

uint32_t Bitmap::color(int x, int y) const {
    const uint32_t v = pixel(x, y);
    if (bpp_ == 24) return v;
    // An index past the palette reads as black.
    return v < palette_.size() ? (palette_[v] & 0xFFFFFFu) : 0u;
}

bool Bitmap::loadFromFile(const std::string& path) {
    // The whole file is read into memory in 64 KiB chunks; an open or read failure leaves the
    // bitmap empty.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *this = Bitmap();
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *this = Bitmap();
        return false;
    }
    return loadFromMemory(data.data(), data.size());
}

bool Bitmap::loadFromMemory(const uint8_t* data, size_t size) {
    *this = Bitmap();
    if (!data || size < kFileHeaderSize + kInfoHeaderSize) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offBits = get32(data + 10);
    const uint8_t* ih = data + kFileHeaderSize;
    // infoSize is checked against the buffer below, so the palette offset that follows it stays
    // inside the data.
    const uint32_t infoSize = get32(ih);
    // Later header versions only append fields; the first 40 bytes mean the same.
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize) return false;
    const int32_t w = int32_t(get32(ih + 4));
    const int32_t hRaw = int32_t(get32(ih + 8));
    const uint16_t planes = get16(ih + 12);
    const uint16_t bpp = get16(ih + 14);
    const uint32_t compression = get32(ih + 16);
    const int32_t xppm = int32_t(get32(ih + 24));
    const int32_t yppm = int32_t(get32(ih + 28));
    const uint32_t clrUsed = get32(ih + 32);
    // Only uncompressed files with one plane are read.
    if (planes != 1 || compression != 0) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
    // A negative height means top row first; the smallest int32 cannot be negated and is refused.
    if (hRaw == std::numeric_limits<int32_t>::min()) return false;
    const bool topDown = hRaw < 0;
    const int32_t h = topDown ? -hRaw : hRaw;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;

    std::vector<uint32_t> pal;
    if (bpp != 24) {
        const uint32_t full = 1u << bpp;
        // clrUsed 0 means all 2^bpp entries. Each entry is 4 bytes (blue, green, red, reserved)
        // and reads as 0xRRGGBB once the reserved byte is masked off; entries the file leaves out
        // stay black.
        const uint32_t count = clrUsed == 0 ? full : clrUsed;
        if (count > full) return false;
        const size_t palOff = kFileHeaderSize + infoSize;
        // The bounds are written as subtractions from size, so no sum can wrap.
        if (palOff > size || size_t(count) * 4 > size - palOff) return false;
        pal.assign(full, 0);
        for (uint32_t i = 0; i < count; ++i)
            pal[i] = get32(data + palOff + size_t(i) * 4) & 0xFFFFFFu;
    }

    const size_t stride = strideFor(w, bpp);
    const size_t need = stride * size_t(h);
    if (offBits < kFileHeaderSize + kInfoHeaderSize || offBits > size || need > size - offBits) return false;

    Bitmap bmp(w, h, bpp);
    const uint8_t* src = data + offBits;
    for (int y = 0; y < h; ++y) {
        // A bottom-up file stores the bottom row first, so memory row 0 takes the file's last row.
        const int fileRow = topDown ? y : h - 1 - y;
        std::memcpy(bmp.row(y), src + size_t(fileRow) * stride, stride);
    }
    bmp.palette_ = std::move(pal);
    bmp.xPixelsPerMeter = xppm;
    bmp.yPixelsPerMeter = yppm;
    *this = std::move(bmp);
    return true;
}

std::vector<uint8_t> Bitmap::saveToMemory() const {
    if (empty()) return {};
    // An indexed bitmap always writes its full 2^bpp palette; a 24-bit one writes none.
    const size_t palCount = bpp_ == 24 ? 0 : size_t(1) << bpp_;
    const size_t offBits = kFileHeaderSize + kInfoHeaderSize + palCount * 4;
    const size_t imageSize = stride_ * size_t(height_);
    if (offBits + imageSize > std::numeric_limits<uint32_t>::max())
        return {}; // the file's size field is 32 bits
    // Zero-filled, so the compression field at offset 16 and the reserved fields stay 0. For 10 x
    // 2 at 1 bit: offBits is 14 + 40 + 8 = 62, the image is 8 bytes and the file 70.
    std::vector<uint8_t> out(offBits + imageSize, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, uint32_t(out.size()));
    put32(p + 10, uint32_t(offBits));
    uint8_t* ih = p + kFileHeaderSize;
    put32(ih, uint32_t(kInfoHeaderSize));
    put32(ih + 4, uint32_t(width_));
    // A positive height marks the file bottom-up, which matches the reversed row order written
    // below.
    put32(ih + 8, uint32_t(height_));
    put16(ih + 12, 1);
    put16(ih + 14, uint32_t(bpp_));
    put32(ih + 20, uint32_t(imageSize));
    put32(ih + 24, uint32_t(xPixelsPerMeter));
    put32(ih + 28, uint32_t(yPixelsPerMeter));
    put32(ih + 32, uint32_t(palCount));
    for (size_t i = 0; i < palCount; ++i)
        put32(p + kFileHeaderSize + kInfoHeaderSize + i * 4,
              i < palette_.size() ? palette_[i] & 0xFFFFFFu : 0u);
    uint8_t* dst = p + offBits;
    for (int y = 0; y < height_; ++y)
        std::memcpy(dst + size_t(height_ - 1 - y) * stride_, row(y), stride_);
    return out;
}

bool Bitmap::saveToFile(const std::string& path, unsigned permissions) const {
    const std::vector<uint8_t> bytes = saveToMemory();
    if (bytes.empty()) return false;
    // Any std::exception from creating or writing the file gives false; an empty bitmap writes
    // nothing at all.
    try {
        FileStream f(path, FileStream::Mode::Create, permissions);
        f.write(bytes.data(), bytes.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace platform
