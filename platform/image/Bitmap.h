#pragma once
// In-memory device-independent bitmap in the role of the class library's TBitmap:
// 1, 4, 8 or 24 bits per pixel, a palette for the indexed depths, rows top-down
// in memory (the ".BMP" file stores them bottom-up), each row padded to 4 bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Bitmap {
public:
    Bitmap() = default;
    // Throws std::invalid_argument for a depth other than 1, 4, 8, 24 or a
    // width/height <= 0 or above 65,535. Pixels start at 0 (palette entry 0).
    Bitmap(int width, int height, int bitsPerPixel);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bpp_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    size_t rowStride() const { return stride_; } // bytes per row, padded to 4

    uint8_t* row(int y) { return &pixels_[size_t(y) * stride_]; }
    const uint8_t* row(int y) const { return &pixels_[size_t(y) * stride_]; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Palette entries as 0x00RRGGBB; 2, 16 or 256 entries for the indexed depths
    // (default: black, white for 1 bit; a grey ramp otherwise), empty for 24 bits.
    std::vector<uint32_t>& palette() { return palette_; }
    const std::vector<uint32_t>& palette() const { return palette_; }

    // Pixel access: palette index for indexed depths, 0x00RRGGBB for 24 bits.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);
    // 0x00RRGGBB whatever the depth.
    uint32_t color(int x, int y) const;

    // The same picture at another depth (1, 4, 8 or 24 bits): each pixel takes the
    // nearest colour of the new depth's default palette. Resolution is kept.
    Bitmap convertedTo(int bitsPerPixel) const;
    // Indexed depths: sets a new palette (at most 2^depth entries) and re-maps every
    // pixel to the entry nearest its old colour.
    void setPaletteRemapped(const std::vector<uint32_t>& palette);
    // Indexed bitmaps: for each palette entry, the index it takes in the default palette
    // of an indexed depth (1, 4 or 8) when the bitmap is converted to that depth.
    std::vector<uint32_t> entriesAt(int bitsPerPixel) const;
    // The palette a new bitmap of the depth starts with.
    static std::vector<uint32_t> defaultPalette(int bitsPerPixel);

    // ".BMP" (BITMAPINFOHEADER, uncompressed, bottom-up or top-down on reading,
    // bottom-up on writing; resolution in pixels per metre). Readers check every
    // size and offset: bad input leaves the bitmap empty and returns false.
    bool loadFromFile(const std::string& path);
    bool loadFromMemory(const uint8_t* data, size_t size);
    // A new file gets the permissions given; an existing one loses any beyond them.
    bool saveToFile(const std::string& path, unsigned permissions = 0644) const;
    std::vector<uint8_t> saveToMemory() const;

    int xPixelsPerMeter = 7874; // 200 dpi
    int yPixelsPerMeter = 7874;

private:
    int width_ = 0, height_ = 0, bpp_ = 0;
    size_t stride_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint32_t> palette_;
};

} // namespace platform
