/*
 * Saves a TTIFFBitMap as a single-page TIFF and loads one back into it. Every save path goes
 * through buildFile: it remaps the palette to TIFF sample values, then fills strips row by row,
 * stores them raw or LZW-coded, and patches the strip offsets and counts into the header. Every
 * load path first empties the bitmap and reads a TIFD directory, from memory, a FILE or a stream.
 * buildBitmap then turns the strips into a bitmap. Failures show a message box and return false,
 * so a failed load leaves the bitmap empty.
 */
#include "reports/core/Tiffbmp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/vcl/LogSink.h"
#include "reports/core/Ifd_module.h"

namespace qv::reports {

namespace {

// Little-endian: 0x01020304 is stored as bytes 04 03 02 01.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The palette whose indices are the TIFF sample values of the depth.
std::vector<uint32_t> samplePalette(int bpp) {
    // At 1 bit, index 0 is white. At 4 bits, index i is grey 16*i, so index 15 gives 240. At 8
    // bits, index i is grey i.
    std::vector<uint32_t> pal;
    if (bpp == 1) return {0xFFFFFFu, 0x000000u}; // white is zero
    const int n = 1 << bpp;
    for (int i = 0; i < n; ++i) {
        const uint32_t g = uint32_t(bpp == 4 ? 16 * i : i);
        pal.push_back((g << 16) | (g << 8) | g);
    }
    return pal;
}

// Returns false only when the file cannot be opened or its size cannot be found. A short read
// still returns true, after a message, with only the bytes that were read.
bool readWholeFile(const std::string& name, std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    if (size < 0) {
        std::fclose(f);
        return false;
    }
    data.resize(size_t(size));
    const size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (got < data.size()) {
        platform::messageBox("File not quite readed");
        data.resize(got);
    }
    return true;
}

// The result of fclose counts, because buffered bytes may only fail to write when the file is
// closed.
bool writeWholeFile(const std::string& name, const std::vector<uint8_t>& data) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Builds the bitmap from a directory that was read without fault.
bool buildBitmap(const TIFD& d, platform::Bitmap& out, std::string& why) {
    // Photometric 0 or 1 is grey and keeps its depth. Palette colour (3) is expanded to 24 bits,
    // so a 4-bit paletted image becomes a 24-bit bitmap. 24- or 32-bit RGB with 8 bits per sample
    // also becomes 24 bits.
    const uint32_t w = d.imageWidth, h = d.imageHeight, bpp = d.bitsPerPixel;
    const bool grey = d.photometric < 2, paletted = d.photometric == 3;
    int depth = 0;
    if ((bpp == 1 || bpp == 4 || bpp == 8) && d.samplesPerPixel == 1 && (grey || paletted))
        depth = paletted ? 24 : int(bpp);
    else if ((bpp == 24 || bpp == 32) && d.bitsPerSample == 8 && d.photometric == 2)
        depth = 24;
    if (depth == 0) {
        why = std::to_string(bpp) + " bits per pixel, photometric " + std::to_string(d.photometric);
        return false;
    }
    if (paletted && d.colorMap.empty()) {
        why = "palette colour without a colour map";
        return false;
    }
    if (d.compression != 1 && d.compression != 5) {
        why = "compression " + std::to_string(d.compression);
        return false;
    }

    // All strips into one buffer; count the whole rows they give.
    std::vector<uint8_t> image(d.imageSize, 0);
    // Strip i fills image bytes from perStrip*i. With rowSize 100 and 8 rows per strip, strip 2
    // starts at 1600.
    const uint64_t perStrip = uint64_t(d.rowsPerStrip) * d.rowSize;
    uint64_t filled = 0;
    std::vector<uint8_t> coded;
    std::unique_ptr<TLZW> lzw;
    for (uint32_t i = 0; i < d.stripCount && filled < d.imageSize; ++i) {
        const uint64_t base = perStrip * i;
        // Strips must fill the image contiguously. After a short strip, later strips would leave a
        // gap, so reading stops.
        if (base != filled) break; // an earlier strip came out short
        const uint64_t room = std::min<uint64_t>(perStrip, d.imageSize - base);
        const uint64_t off = d.stripOffsets[i], count = d.stripByteCounts[i];
        // Written so that off + count cannot overflow, and no strip reaches past the source.
        if (off > d.Source().size() || count > d.Source().size() - off) break;
        if (d.compression == 1) {
            const uint64_t n = std::min(room, count);
            if (!d.Source().read(off, size_t(n), &image[size_t(base)])) break;
            filled += n;
        } else {
            coded.resize(size_t(count));
            if (!d.Source().read(off, coded.size(), coded.data())) break;
            if (!lzw) lzw = std::make_unique<TLZW>();
            filled += lzw->DecodeLZW(coded.data(), coded.size(), &image[size_t(base)], size_t(room));
        }
        // A short strip ends the loop. Only whole rows are counted below, and fewer rows than the
        // height fail.
        if (filled < base + room) break;
    }
    const uint32_t rows = uint32_t(filled / d.rowSize);
    if (rows < h) {
        platform::messageBox("Picture reading failed!");
        why = "strips give " + std::to_string(rows) + " of " + std::to_string(h) + " rows";
        return false;
    }

    platform::Bitmap bmp(int(w), int(h), depth);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* src = &image[size_t(y) * d.rowSize];
        // Undoes horizontal differencing. Each byte adds the one samplesPerPixel before it, so
        // with one sample per pixel the row 10, 5, 3 becomes 10, 15, 18.
        if (d.predictor && d.bitsPerSample == 8)
            for (uint32_t i = d.samplesPerPixel; i < d.rowSize; ++i)
                src[i] = uint8_t(src[i] + src[i - d.samplesPerPixel]);
        uint8_t* dst = bmp.row(int(y));
        if (paletted) {
            // Indices are packed from the high bit. At 4 bits, pixel 3 starts at bit 12, which is
            // byte 1 shifted by 0, so it is the low nibble.
            const uint32_t mask = (1u << bpp) - 1;
            for (uint32_t x = 0; x < w; ++x) {
                const uint64_t bit = uint64_t(x) * bpp;
                const uint32_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & mask;
                dst[x * 3] = d.GetColor(int(index), 2);
                dst[x * 3 + 1] = d.GetColor(int(index), 1);
                dst[x * 3 + 2] = d.GetColor(int(index), 0);
            }
        } else if (depth == 24) {
            // step is 3 or 4. At 32 bits the fourth byte of each pixel is dropped, and R,G,B is
            // written as B,G,R.
            const uint32_t step = bpp / 8;
            for (uint32_t x = 0; x < w; ++x) {
                dst[x * 3] = src[x * step + 2];
                dst[x * 3 + 1] = src[x * step + 1];
                dst[x * 3 + 2] = src[x * step];
            }
        } else {
            std::memcpy(dst, src, d.rowSize);
        }
    }
    // With photometric 1, level i*255/(n-1) rises from black. Photometric 0 inverts it. At 4 bits,
    // index 5 gives 85 or 170.
    if (grey) {
        const uint32_t n = 1u << bpp;
        auto& pal = bmp.palette();
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t g = d.photometric == 1 ? i * 255 / (n - 1) : 255 - i * 255 / (n - 1);
            pal[i] = (g << 16) | (g << 8) | g;
        }
    }
    out = std::move(bmp);
    return true;
}

} // namespace

// Only 1, 4, 8 and 24 bits are accepted. A non-empty bitmap of another depth is converted in
// place.
void TTIFFBitMap::SetPixelFormat(int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw std::invalid_argument("pixel format of " + std::to_string(bitsPerPixel) + " bits");
    pixelFormat_ = bitsPerPixel;
    if (!empty() && bitsPerPixel != this->bitsPerPixel())
        static_cast<platform::Bitmap&>(*this) = convertedTo(bitsPerPixel);
}

std::vector<uint8_t> TTIFFBitMap::buildFile(bool lzw, int shift, bool padOddStrips) {
    std::vector<uint8_t> file;
    buildFile(file, lzw, shift, padOddStrips);
    return file;
}

// An 8- or 24-bit bitmap is itself converted to 8 bits before writing. Lower depths are expanded
// row by row without changing the bitmap.
void TTIFFBitMap::SaveTifToMemoryAs8Bits(std::vector<uint8_t>& file, bool lzw) {
    if (empty()) throw std::invalid_argument("empty bitmap");
    if (bitsPerPixel() == 8 || bitsPerPixel() == 24) {
        SetPixelFormat(8);
        buildFile(file, lzw, 0, false);
        return;
    }
    // Each index's 8-bit level, as SetPixelFormat(8) would give it (the 8-bit sample
    // palette is the default grey ramp, so the new index is the level).
    const int bpp = bitsPerPixel(), n = 1 << bpp;
    const std::vector<uint32_t> levels = entriesAt(8);
    // Every byte of a row stands for a fixed run of samples.
    const int perByte = 8 / bpp;
    // table maps a byte to its perByte levels. At 4 bits, byte 0x3A gives levels[3] and then
    // levels[10].
    std::vector<uint8_t> table(256 * size_t(perByte));
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k < perByte; ++k)
            table[size_t(v * perByte + k)] = uint8_t(levels[size_t((v >> (8 - bpp * (k + 1))) & (n - 1))]);
    // The trailing samples come from the high bits of byte src[whole]. Width 5 at 4 bits gives 2
    // whole bytes and 1 sample from the high nibble of byte 2.
    const size_t whole = size_t(width()) / size_t(perByte), rest = size_t(width()) % size_t(perByte);
    buildFile(file, lzw, 0, false, 8, [&](int y, uint8_t* samples) {
        const uint8_t* src = row(y);
        for (size_t i = 0; i < whole; ++i, samples += perByte)
            std::memcpy(samples, &table[size_t(src[i]) * size_t(perByte)], size_t(perByte));
        for (size_t k = 0; k < rest; ++k)
            samples[k] = table[size_t(src[whole]) * size_t(perByte) + k];
    });
}

void TTIFFBitMap::buildFile(std::vector<uint8_t>& file, bool lzw, int shift, bool padOddStrips) {
    // After remapping, each index equals its TIFF sample value. For example, at 1 bit, white
    // becomes index 0.
    if (bitsPerPixel() != 24) setPaletteRemapped(samplePalette(bitsPerPixel()));
    const bool bgr = bitsPerPixel() == 24;
    buildFile(file, lzw, shift, padOddStrips, bitsPerPixel(), [&](int y, uint8_t* samples) {
        // The row size is rounded up to whole bytes, so width 10 at 1 bit copies 2 bytes.
        const size_t size = bgr ? size_t(width()) * 3 : (size_t(width()) * size_t(bitsPerPixel()) + 7) / 8;
        std::memcpy(samples, row(y), size);
        if (bgr)
            for (size_t x = 0; x + 2 < size; x += 3)
                std::swap(samples[x], samples[x + 2]); // B,G,R to R,G,B
    });
}

// WriteInit plans the directory and its strips. Raw strips are copied to their planned offsets in
// a zero-filled file. LZW strips are appended from the first planned offset, and their real
// offsets and counts are written back at the end.
void TTIFFBitMap::buildFile(std::vector<uint8_t>& file, bool lzw, int shift, bool padOddStrips, int depth,
                            const std::function<void(int, uint8_t*)>& rowSamples) {
    TIFD d;
    d.WriteInit(width(), height(), depth, lzw);

    const std::vector<uint8_t> head = d.Encode();
    file.assign(head.begin(), head.end()); // keeps the room of an earlier page
    const uint32_t n = d.stripCount;
    if (!lzw) file.resize(file.size() + d.imageSize, 0);
    std::vector<uint8_t> strip(d.stripSize);
    std::vector<uint8_t> coded;
    size_t lastCoded = 0;
    std::unique_ptr<TLZW> coder;
    uint64_t next = d.stripOffsets[0];
    int y = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The rows in a strip come from its planned byte count. Rows are fetched in order, so y
        // runs through the whole image exactly once.
        const uint32_t rows = d.stripByteCounts[i] / d.rowSize;
        uint8_t* p = strip.data();
        for (uint32_t r = 0; r < rows; ++r, ++y, p += d.rowSize)
            rowSamples(y, p);
        const size_t rawLength = size_t(rows) * d.rowSize;
        if (!lzw) {
            std::memcpy(&file[d.stripOffsets[i]], strip.data(), rawLength);
            continue;
        }
        if (!coder) coder = std::make_unique<TLZW>();
        // The coder ORs its codes in: only the bytes the last strip used need clearing.
        const size_t need = TLZW::MaxEncodedLength(rawLength);
        if (coded.size() < need) coded.resize(need, 0);
        std::fill(coded.begin(), coded.begin() + long(std::min(coded.size(), lastCoded)), 0);
        size_t length = rawLength;
        if (shift > 0)
            coder->SmoothEncodeLZW(strip.data(), coded.data(), need, length, shift);
        else
            coder->EncodeLZW(strip.data(), coded.data(), need, length);
        lastCoded = length;
        // TIFF offsets here are 32-bit, so a file past 4 GiB is refused rather than written with
        // wrapped offsets.
        if (next + length > std::numeric_limits<uint32_t>::max())
            throw std::length_error("TIFF file beyond 32-bit offsets");
        d.stripOffsets[i] = uint32_t(next);
        d.stripByteCounts[i] = uint32_t(length);
        // The resize writes the zero filler after an odd-length strip. So padOddStrips only
        // decides whether the last strip gets a trailing filler byte.
        file.resize(size_t(next), 0);
        file.insert(file.end(), coded.begin(), coded.begin() + long(length));
        next += length;
        if (next & 1) {
            // Strips start on even offsets; the stream writer also puts the filler byte down.
            ++next;
            if (padOddStrips) file.push_back(0);
        }
    }
    if (lzw) {
        // With one strip the count sits inside its directory entry. The directory is therefore
        // encoded again and copied over the file from byte 10 on.
        if (n == 1) {
            d.entries[11].value = d.stripByteCounts[0];
            const std::vector<uint8_t> head = d.Encode();
            std::copy(head.begin() + 10, head.end(), file.begin() + 10);
        } else {
            // The n offsets come first, then the n counts. For n=3, counts start 12 bytes after
            // kFirstStripOffset.
            for (uint32_t i = 0; i < n; ++i) {
                put32(file, TIFD::kFirstStripOffset + 4 * i, d.stripOffsets[i]);
                put32(file, TIFD::kFirstStripOffset + 4 * (n + i), d.stripByteCounts[i]);
            }
        }
    }
}

bool TTIFFBitMap::SaveToTifFile(const std::string& fileName, bool lzw) {
    try {
        if (empty()) throw std::invalid_argument("empty bitmap");
        if (writeWholeFile(fileName, buildFile(lzw, 0, false))) return true;
        platform::messageBox("TIFFBMP: Picture Write Failed: " + fileName);
    } catch (const std::exception& e) {
        platform::messageBox(std::string("TIFFBMP: Picture Write Failed: ") + e.what());
    }
    return false;
}

bool TTIFFBitMap::SaveToTifFileSLZW(const std::string& fileName, TSmoothRange shift) {
    try {
        if (empty()) throw std::invalid_argument("empty bitmap");
        // Shift 0 uses plain EncodeLZW, because buildFile smooths only when shift > 0.
        if (shift < 0 || shift > 4) throw std::invalid_argument("smoothing shift outside 0 to 4");
        if (writeWholeFile(fileName, buildFile(true, shift, false))) return true;
        platform::messageBox("Picture Write Failed: " + fileName);
    } catch (const std::exception& e) {
        platform::messageBox(std::string("Picture Write Failed: ") + e.what());
    }
    return false;
}

bool TTIFFBitMap::SaveTiffToStream(platform::Stream& stream, bool lzw) {
    try {
        if (empty()) throw std::invalid_argument("empty bitmap");
        // Odd strips are padded, so the bytes written match the strip offsets.
        const std::vector<uint8_t> file = buildFile(lzw, 0, true);
        stream.seek(0);
        stream.write(file.data(), file.size());
        return true;
    } catch (const std::exception& e) {
        platform::messageBox(std::string("Picture Write Failed: ") + e.what());
    }
    return false;
}

namespace {

// d.error is the default reason, and buildBitmap may replace it. The bitmap is assigned only on
// success.
bool finishLoad(TTIFFBitMap& bmp, TIFD& d, bool dirOk, const std::string& what) {
    std::string why = d.error;
    platform::Bitmap built;
    if (dirOk && buildBitmap(d, built, why)) {
        static_cast<platform::Bitmap&>(bmp) = std::move(built);
        return true;
    }
    platform::messageBox("TIFFBMP: cannot read " + what + ": " + why);
    return false;
}

} // namespace

bool TTIFFBitMap::LoadTiffFromMemory(const uint8_t* data, size_t size) {
    static_cast<platform::Bitmap&>(*this) = platform::Bitmap();
    TIFD d;
    // The first directory offset is read from bytes 4 to 7 as little-endian, after checking that
    // the 8-byte header is present.
    const bool ok =
        data && size >= 8 &&
        d.ReadInit(data, size,
                   uint32_t(data[4] | (data[5] << 8) | (data[6] << 16) | (uint32_t(data[7]) << 24)));
    if (!ok && d.error.empty()) d.error = "file shorter than a TIFF header";
    return finishLoad(*this, d, ok, "TIFF data");
}

bool TTIFFBitMap::LoadFromTifFile(const std::string& fileName) {
    static_cast<platform::Bitmap&>(*this) = platform::Bitmap();
    std::vector<uint8_t> data;
    if (!readWholeFile(fileName, data)) {
        platform::messageBox("TIFFBMP: cannot open " + fileName);
        return false;
    }
    return LoadTiffFromMemory(data.data(), data.size());
}

// The file stays open until the bitmap is built, because the directory reads strips from it.
bool TTIFFBitMap::LoadFromTifFileEx(const std::string& fileName) {
    static_cast<platform::Bitmap&>(*this) = platform::Bitmap();
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) {
        platform::messageBox("TIFFBMP: cannot open " + fileName);
        return false;
    }
    TIFD d;
    const bool ok = d.InitFromFile(f);
    const bool loaded = finishLoad(*this, d, ok, fileName);
    std::fclose(f);
    return loaded;
}

bool TTIFFBitMap::LoadTiffFromStream(platform::Stream& stream) {
    static_cast<platform::Bitmap&>(*this) = platform::Bitmap();
    TIFD d;
    const bool ok = d.InitFromStream(stream);
    return finishLoad(*this, d, ok, "TIFF stream");
}

} // namespace qv::reports
