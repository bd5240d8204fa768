#pragma once
// TTIFFBitMap: a bitmap that writes itself as a baseline little-endian TIFF (one
// directory of 14 entries, strips of whole rows within 32 KB, optionally LZW) and
// reads simple TIFF files back (1, 4, 8, 24 or 32 bits, uncompressed or LZW).
// Failures that the original showed in message boxes become log lines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Lzw_module.h"

namespace qv::reports {

class TTIFFBitMap : public platform::Bitmap {
public:
    TTIFFBitMap() = default;

    // The pixel format the bitmap has, or will have once it holds a picture: 8 bits at
    // construction. Converting keeps each pixel's colour as near as the depth allows.
    int PixelFormat() const { return empty() ? pixelFormat_ : bitsPerPixel(); }
    void SetPixelFormat(int bitsPerPixel);

    // Writers. The palette is first set to the one whose indices are the sample values
    // (1 bit: white, black; 4 and 8 bits: grey ramps), re-mapping the pixels. False,
    // with a log line, when nothing could be written.
    bool SaveToTifFile(const std::string& fileName, bool lzw);
    bool SaveToTifFileSLZW(const std::string& fileName, TSmoothRange shift);
    // Into the stream from position 0; a coded strip ending on an odd position is
    // followed by one filler byte.
    bool SaveTiffToStream(platform::Stream& stream, bool lzw);
    // The bytes SaveToTifFile writes after SetPixelFormat(8), into `file` (its room is
    // reused). A bitmap of 1 or 4 bits stays as it is: its rows become 8-bit samples
    // only as the strips are coded. Throws std::invalid_argument for an empty bitmap or
    // one no page TIFF can hold.
    void SaveTifToMemoryAs8Bits(std::vector<uint8_t>& file, bool lzw);

    // Loaders of the first directory. Damaged input leaves the bitmap empty and gives
    // a log line; nothing is read outside the data.
    bool LoadFromTifFile(const std::string& fileName);
    bool LoadFromTifFileEx(const std::string& fileName);
    bool LoadTiffFromStream(platform::Stream& stream);
    bool LoadTiffFromMemory(const uint8_t* data, size_t size);

    bool showErrors = true;

private:
    std::vector<uint8_t> buildFile(bool lzw, int shift, bool padOddStrips);
    void buildFile(std::vector<uint8_t>& file, bool lzw, int shift, bool padOddStrips);
    // The file of a picture of this size at `depth` bits, whose rows of samples (packed,
    // R, G, B order) rowSamples writes.
    void buildFile(std::vector<uint8_t>& file, bool lzw, int shift, bool padOddStrips, int depth,
                   const std::function<void(int, uint8_t*)>& rowSamples);
    int pixelFormat_ = 8;
};

} // namespace qv::reports
