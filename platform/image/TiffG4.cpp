/*
 * Reads and writes bilevel TIFF pages through libtiff, coding them as CCITT Group 4 with white
 * stored as 0. Every libtiff handle goes through Handle, which opens a path or a MemoryFile, keeps
 * libtiff's first error as a string and closes the file when it goes out of scope. Loading turns
 * the directory libtiff opens on into a 1-bit Bitmap, reading grey scanlines directly and
 * everything else through libtiff's RGBA reader, then takes the name, description and resolution
 * tags. codePage writes one page as a single-strip directory. write, TiffG4Pages::add and, for
 * pages not already Group 4, appendPage all reach it, while appendPage copies Group 4 strips raw.
 */
#include "platform/image/TiffG4.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// libtiff over bytes in memory: read-only over the caller's data, or a growing vector.
struct MemoryFile {
    // When set, the object is a read-only view of the caller's bytes and write fails; when null,
    // reads, writes and the size all use `bytes`, which grows as libtiff writes.
    const uint8_t* data = nullptr; // read-only source, else `bytes`
    size_t size = 0;
    std::vector<uint8_t> bytes;
    // The offset shared by read, write and seek; it may lie past the end, where reads return 0 and
    // the next write fills the gap.
    uint64_t pos = 0;

    const uint8_t* begin() const { return data ? data : bytes.data(); }
    uint64_t end() const { return data ? size : bytes.size(); }

    static tmsize_t read(thandle_t h, void* buf, tmsize_t n) {
        auto* f = static_cast<MemoryFile*>(h);
        // Copies what is left, up to n bytes: with 100 bytes and pos 96, a request for 10 gives 4,
        // and a request at or past the end gives 0.
        if (n <= 0 || f->pos >= f->end()) return 0;
        const size_t k = size_t(std::min<uint64_t>(f->end() - f->pos, uint64_t(n)));
        std::memcpy(buf, f->begin() + f->pos, k);
        f->pos += k;
        return tmsize_t(k);
    }
    static tmsize_t write(thandle_t h, void* buf, tmsize_t n) {
        auto* f = static_cast<MemoryFile*>(h);
        // Classic TIFF offsets are 32 bits: nothing of ours is written beyond them.
        if (f->data || n < 0 || f->pos + uint64_t(n) > UINT32_MAX) return -1;
        const auto* src = static_cast<const uint8_t*>(buf);
        // resize fills the gap between the old end and pos with zeros, so bytes that libtiff
        // skipped over read back as zero.
        if (f->pos > f->bytes.size()) f->bytes.resize(size_t(f->pos)); // a write past the end
        // What lies inside is overwritten, the rest appended (never zero-filled first).
        const size_t inside = size_t(std::min<uint64_t>(f->bytes.size() - f->pos, uint64_t(n)));
        if (inside > 0) std::memcpy(f->bytes.data() + f->pos, src, inside);
        // Appends nothing when the whole write fell inside the vector.
        f->bytes.insert(f->bytes.end(), src + inside, src + n);
        f->pos += uint64_t(n);
        return n;
    }
    static toff_t seek(thandle_t h, toff_t off, int whence) {
        auto* f = static_cast<MemoryFile*>(h);
        // SEEK_SET, and any other whence, counts from 0; the result is stored even past the end,
        // where read then returns 0.
        const uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->end() : 0;
        f->pos = base + off;
        return f->pos;
    }
    static int close(thandle_t) { return 0; }
    static toff_t sizeOf(thandle_t h) { return static_cast<MemoryFile*>(h)->end(); }
    static int map(thandle_t h, void** base, toff_t* length) {
        auto* f = static_cast<MemoryFile*>(h);
        if (!f->data) return 0; // a growing vector moves: libtiff reads it instead
        *base = const_cast<uint8_t*>(f->data);
        *length = f->size;
        return 1;
    }
    static void unmap(thandle_t, void*, toff_t) {}
};

// libtiff's messages go to the page's error text, never to standard error.
struct Handle {
    std::string error;
    TIFF* tif = nullptr;

    // Keeps only the first message, so the error names the first thing that went wrong; vsnprintf
    // cuts a longer message at 511 characters.
    static int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
        auto* self = static_cast<Handle*>(user);
        char buf[512];
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        if (self->error.empty()) self->error = std::string(module ? module : "libtiff") + ": " + buf;
        return 1;
    }
    // Warnings are dropped: they neither reach standard error nor count as a failure.
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    // A file by its path, or (memory given) bytes in memory under the name `path`.
    bool open(const std::string& path, const char* mode, MemoryFile* memory = nullptr) {
        // The options only carry the handlers and the allocation limit into the open call, so they
        // are freed straight after it.
        TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(opts, &Handle::onError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(opts, &Handle::onWarning, this);
        // A damaged header must not make libtiff allocate without bound.
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(512) << 20);
        tif = memory ? TIFFClientOpenExt(path.c_str(), mode, memory, MemoryFile::read, MemoryFile::write,
                                         MemoryFile::seek, MemoryFile::close, MemoryFile::sizeOf,
                                         MemoryFile::map, MemoryFile::unmap, opts)
                     : TIFFOpenExt(path.c_str(), mode, opts);
        TIFFOpenOptionsFree(opts);
        // A handler may already have given a reason; otherwise a generic one names the path.
        if (!tif && error.empty()) error = "cannot open " + path;
        return tif != nullptr;
    }
    // Closing here means an early return leaves no file open; callers that close the file
    // themselves reset tif to null afterwards.
    ~Handle() {
        if (tif) TIFFClose(tif);
    }
};

// Dark when below half brightness (weighted as the eye sees it).
bool darkRgb(uint32_t r, uint32_t g, uint32_t b) {
    // The weights sum to 1000: grey 127 gives 127000 and is dark, while grey 128 gives 128000,
    // which is not below the limit, so it is light.
    return (r * 299 + g * 587 + b * 114) < 128 * 1000;
}

} // namespace

// Builds a fresh 1-bit page whose pixels start at 0 (white) and sets 1 only where the source is
// dark. The pixels-per-metre fields are copied, but dpiX and dpiY, which codePage writes, are left
// as they were.
void TiffG4::setPage(const Bitmap& bitmap) {
    Bitmap out(bitmap.width(), bitmap.height(), 1);
    out.palette() = {0xFFFFFFu, 0x000000u};
    out.xPixelsPerMeter = bitmap.xPixelsPerMeter;
    out.yPixelsPerMeter = bitmap.yPixelsPerMeter;
    if (bitmap.bitsPerPixel() != 24) {
        // One flag per possible index; an entry the palette lacks counts as colour 0, black.
        const size_t n = size_t(1) << bitmap.bitsPerPixel();
        std::vector<uint8_t> black(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t c = i < bitmap.palette().size() ? bitmap.palette()[i] : 0;
            black[i] = darkRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
        if (bitmap.bitsPerPixel() == 1) {
            // Whole bytes at a time: the page is 1 bit already, only the sense may flip.
            const bool same = !black[0] && black[1], inverted = black[0] && !black[1];
            if (same || inverted) {
                const size_t bytes = (size_t(bitmap.width()) + 7) / 8;
                for (int y = 0; y < bitmap.height(); ++y) {
                    const uint8_t* s = bitmap.row(y);
                    uint8_t* d = out.row(y);
                    for (size_t i = 0; i < bytes; ++i)
                        d[i] = inverted ? uint8_t(~s[i]) : s[i];
                    // Clears the padding bits after the last pixel, which inversion would have
                    // set: for width 10, 0xFF00 >> 2 cut to a byte is 0xC0, keeping the top two
                    // bits.
                    if (bitmap.width() % 8) d[bytes - 1] &= uint8_t(0xFF00u >> (bitmap.width() % 8));
                }
                page = std::move(out);
                return;
            }
        }
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (black[bitmap.pixel(x, y)]) out.setPixel(x, y, 1);
    } else {
        for (int y = 0; y < bitmap.height(); ++y) {
            const uint8_t* s = bitmap.row(y);
            // Rows hold blue, green and red in that order, three bytes a pixel.
            for (int x = 0; x < bitmap.width(); ++x, s += 3)
                if (darkRgb(s[2], s[1], s[0])) out.setPixel(x, y, 1);
        }
    }
    page = std::move(out);
}

bool TiffG4::loadFromFile(const std::string& path) {
    return load(path, nullptr);
}

bool TiffG4::loadFromMemory(const uint8_t* data, size_t size, const std::string& what) {
    MemoryFile memory;
    memory.data = data;
    memory.size = data ? size : 0;
    return load(what, &memory);
}

// `path` only names the source in messages. The page and lastError are reset first, so a failed
// load leaves an empty page.
bool TiffG4::load(const std::string& path, void* memory) {
    lastError.clear();
    page = Bitmap();
    Handle h;
    if (!h.open(path, "r", static_cast<MemoryFile*>(memory))) {
        lastError = h.error;
        return false;
    }
    // Width and height have no default: when the tags are absent they stay 0 and the size check
    // refuses the file.
    uint32_t w = 0, ht = 0;
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(h.tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(h.tif, TIFFTAG_IMAGELENGTH, &ht);
    TIFFGetFieldDefaulted(h.tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(h.tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(h.tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(h.tif, TIFFTAG_PLANARCONFIG, &planar);
    // Matches Bitmap's own size limit, so the constructor below cannot throw.
    if (w == 0 || ht == 0 || w > 65535 || ht > 65535) {
        lastError = "image size " + std::to_string(w) + " x " + std::to_string(ht) + " in " + path;
        return false;
    }
    Bitmap out(int(w), int(ht), 1);
    out.palette() = {0xFFFFFFu, 0x000000u};
    // Only single-sample grey at 1, 4 or 8 bits, stored in strips, is read line by line;
    // everything else goes through the RGBA path.
    const bool grey = spp == 1 &&
                      (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) &&
                      (bps == 1 || bps == 4 || bps == 8);
    bool ok = true;
    if (grey && !TIFFIsTiled(h.tif)) {
        std::vector<uint8_t> line(size_t(TIFFScanlineSize(h.tif)) + 1, 0);
        const bool whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
        // The largest sample value: 1, 15 or 255.
        const uint32_t max = (1u << bps) - 1;
        for (uint32_t y = 0; y < ht && ok; ++y) {
            if (TIFFReadScanline(h.tif, line.data(), y, 0) < 0) {
                ok = false;
                break;
            }
            uint8_t* d = out.row(int(y));
            if (bps == 1) {
                const size_t bytes = (w + 7) / 8;
                for (size_t i = 0; i < bytes; ++i)
                    d[i] = whiteIsZero ? line[i] : uint8_t(~line[i]);
                if (w % 8) d[bytes - 1] &= uint8_t(0xFF00u >> (w % 8));
                continue;
            }
            // The bit loops below only OR in black bits, so the row must start all white.
            std::fill(d, d + out.rowStride(), 0);
            if (bps == 8) {
                // Eight samples to one byte; a sample is dark below half brightness.
                const uint8_t flip = whiteIsZero ? 0xFF : 0x00;
                const uint32_t whole = w / 8;
                for (uint32_t i = 0; i < whole; ++i) {
                    const uint8_t* p = &line[size_t(i) * 8];
                    uint8_t bits = 0;
                    for (int k = 0; k < 8; ++k)
                        bits = uint8_t(bits | (((p[k] ^ flip) < 128) << (7 - k)));
                    d[i] = bits;
                }
                // Up to seven pixels are left over when the width is not a multiple of eight.
                for (uint32_t x = whole * 8; x < w; ++x)
                    if ((line[x] ^ flip) < 128) d[x >> 3] |= uint8_t(0x80u >> (x & 7));
                continue;
            }
            // Only 4-bit samples reach this loop: two per byte, the high nibble first.
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v = bps == 8 ? line[x] : (line[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
                if (whiteIsZero) v = max - v; // v is now the brightness
                // Dark below half of max: with max 15, brightness 7 (14 < 15) is black and 8 (16)
                // is white.
                if (v * 2 < max) d[x >> 3] |= uint8_t(0x80u >> (x & 7));
            }
        }
    } else {
        // Four bytes a pixel: refuse what no page of ours comes near.
        if (uint64_t(w) * ht > (uint64_t(256) << 20) / 4) {
            lastError = "image too large to convert: " + path;
            return false;
        }
        std::vector<uint32_t> rgba;
        rgba.resize(size_t(w) * ht);
        // ORIENTATION_TOPLEFT makes buffer row 0 the top row, matching the Bitmap's row order.
        ok = TIFFReadRGBAImageOriented(h.tif, w, ht, rgba.data(), ORIENTATION_TOPLEFT, 0) == 1;
        for (uint32_t y = 0; ok && y < ht; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = rgba[size_t(y) * w + x];
                if (darkRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p))) out.setPixel(int(x), int(y), 1);
            }
    }
    if (!ok) {
        // The handler's message comes first because it says what libtiff found wrong.
        lastError = h.error.empty() ? "cannot read the pixels of " + path : h.error;
        return false;
    }

    // The pointer is reset before each call because TIFFGetField leaves it untouched when the tag
    // is absent.
    char* text = nullptr;
    documentName = TIFFGetField(h.tif, TIFFTAG_DOCUMENTNAME, &text) == 1 && text ? text : "";
    text = nullptr;
    imageDescription = TIFFGetField(h.tif, TIFFTAG_IMAGEDESCRIPTION, &text) == 1 && text ? text : "";
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(h.tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // With unit CENTIMETER the value is pixels per centimetre: 80 becomes int(80 * 2.54 + 0.5) =
    // 203 dpi.
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    // A missing tag, a value that is not positive, or unit NONE falls back to 200 dpi.
    dpiX = TIFFGetField(h.tif, TIFFTAG_XRESOLUTION, &xr) == 1 && xr > 0 && unit != RESUNIT_NONE
               ? int(xr * perInch + 0.5)
               : 200;
    dpiY = TIFFGetField(h.tif, TIFFTAG_YRESOLUTION, &yr) == 1 && yr > 0 && unit != RESUNIT_NONE
               ? int(yr * perInch + 0.5)
               : 200;
    // The page is set only after every check has passed, so any failure leaves it empty.
    page = std::move(out);
    return true;
}

namespace {

// Codes the page as the next directory of an open file.
bool codePage(Handle& h, TiffG4& g, const std::string& what) {
    // Checks the page itself because TiffG4Pages::add calls this without write's check; failures
    // go to g.lastError.
    const Bitmap& page = g.page;
    if (page.empty() || page.bitsPerPixel() != 1) {
        g.lastError = "no bilevel page to write to " + what;
        return false;
    }
    TIFF* t = h.tif;
    const uint32_t w = uint32_t(page.width()), ht = uint32_t(page.height());
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, ht);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // MINISWHITE matches the page palette (0 white, 1 black), so the bits go out unchanged.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole page goes in a single strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, ht);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, float(g.dpiX));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, float(g.dpiY));
    // Empty strings are not written, and a later load reads an absent tag back as an empty string
    // too.
    if (!g.documentName.empty()) TIFFSetField(t, TIFFTAG_DOCUMENTNAME, g.documentName.c_str());
    if (!g.imageDescription.empty()) TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, g.imageDescription.c_str());
    std::vector<uint8_t> line(page.rowStride());
    for (uint32_t y = 0; y < ht; ++y) {
        // TIFFWriteScanline takes a non-const buffer while the page is const, so each row goes
        // through a copy.
        std::copy(page.row(int(y)), page.row(int(y)) + page.rowStride(), line.begin());
        if (TIFFWriteScanline(t, line.data(), y, 0) < 0) {
            g.lastError = h.error.empty() ? "cannot write " + what : h.error;
            return false;
        }
    }
    // Ends this page's directory; the next page written on the same handle starts a new one.
    if (!TIFFWriteDirectory(t)) {
        g.lastError = h.error.empty() ? "cannot write the directory of " + what : h.error;
        return false;
    }
    return true;
}

} // namespace

bool TiffG4::write(const std::string& path, const char* mode) {
    lastError.clear();
    // Checked before opening, because mode "w" would truncate an existing file for a page that
    // cannot be written.
    if (page.empty() || page.bitsPerPixel() != 1) {
        lastError = "no bilevel page to write to " + path;
        return false;
    }
    Handle h;
    if (!h.open(path, mode)) {
        lastError = h.error;
        return false;
    }
    // On failure, the Handle's destructor closes the file.
    if (!codePage(h, *this, path)) return false;
    // Closing can still report through the handler, so the error text is checked afterwards; tif
    // is cleared so the destructor does not close it again.
    TIFFClose(h.tif);
    h.tif = nullptr;
    if (!h.error.empty()) {
        lastError = h.error;
        return false;
    }
    return true;
}

bool TiffG4::saveToFile(const std::string& path) {
    return write(path, "w");
}

bool TiffG4::appendToFile(const std::string& path) {
    return write(path, "a");
}

bool TiffG4::appendPage(const std::string& pagePath, const std::string& multiPath, std::string* error) {
    // The reason is stored only when the caller passed somewhere to put it.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    Handle src;
    if (!src.open(pagePath, "r")) return fail(src.error);
    uint16_t compression = 0, bps = 0, spp = 0;
    TIFFGetFieldDefaulted(src.tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(src.tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(src.tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    // Anything but a stripped, one-sample, one-bit Group 4 page is decoded and coded again through
    // the ordinary load and append.
    if (compression != COMPRESSION_CCITTFAX4 || bps != 1 || spp != 1 || TIFFIsTiled(src.tif)) {
        TiffG4 page;
        if (!page.loadFromFile(pagePath) || !page.appendToFile(multiPath)) return fail(page.lastError);
        return true;
    }
    Handle dst;
    if (!dst.open(multiPath, "a")) return fail(dst.error);
    // The tags a page of ours carries, copied as they are.
    for (ttag_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP}) {
        uint32_t v = 0;
        if (TIFFGetField(src.tif, tag, &v) == 1) TIFFSetField(dst.tif, tag, v);
    }
    for (ttag_t tag :
         {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_COMPRESSION, TIFFTAG_PHOTOMETRIC,
          TIFFTAG_FILLORDER, TIFFTAG_PLANARCONFIG, TIFFTAG_RESOLUTIONUNIT}) {
        uint16_t v = 0;
        if (TIFFGetField(src.tif, tag, &v) == 1) TIFFSetField(dst.tif, tag, v);
    }
    for (ttag_t tag : {TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION}) {
        float v = 0;
        if (TIFFGetField(src.tif, tag, &v) == 1) TIFFSetField(dst.tif, tag, v);
    }
    for (ttag_t tag : {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION}) {
        char* v = nullptr;
        if (TIFFGetField(src.tif, tag, &v) == 1 && v) TIFFSetField(dst.tif, tag, v);
    }
    // Group 4 options go along when present, since the copied strips were coded under them.
    uint32_t g4options = 0;
    if (TIFFGetField(src.tif, TIFFTAG_GROUP4OPTIONS, &g4options) == 1)
        TIFFSetField(dst.tif, TIFFTAG_GROUP4OPTIONS, g4options);
    std::vector<uint8_t> strip;
    // Strips keep their index, and rows per strip were copied, so both sides agree on the strip
    // layout.
    for (uint32_t s = 0; s < TIFFNumberOfStrips(src.tif); ++s) {
        const tmsize_t size = TIFFRawStripSize(src.tif, s);
        // A strip with no bytes leaves nothing to copy and counts as a failure.
        if (size <= 0) return fail("empty strip in " + pagePath);
        strip.resize(size_t(size));
        if (TIFFReadRawStrip(src.tif, s, strip.data(), size) != size)
            return fail(src.error.empty() ? "cannot read " + pagePath : src.error);
        if (TIFFWriteRawStrip(dst.tif, s, strip.data(), size) != size)
            return fail(dst.error.empty() ? "cannot write " + multiPath : dst.error);
    }
    if (!TIFFWriteDirectory(dst.tif))
        return fail(dst.error.empty() ? "cannot write " + multiPath : dst.error);
    // As in write: closing may still report an error, and clearing tif stops the destructor from
    // closing twice.
    TIFFClose(dst.tif);
    dst.tif = nullptr;
    if (!dst.error.empty()) return fail(dst.error);
    return true;
}

// Members are destroyed in reverse order, which is why `memory` is declared before `handle`.
struct TiffG4Pages::File {
    MemoryFile memory;
    Handle handle; // closed before the memory it writes to goes
    // Set after a failed page or a release; add refuses from then on.
    bool broken = false;
};

// libtiff keeps the address of file_->memory as its client handle, so File lives on the heap,
// where that address stays fixed.
TiffG4Pages::TiffG4Pages() : file_(std::make_unique<File>()) {}

TiffG4Pages::~TiffG4Pages() = default;

const std::vector<uint8_t>& TiffG4Pages::bytes() const {
    return file_->memory.bytes;
}

std::vector<uint8_t> TiffG4Pages::release() {
    File& f = *file_;
    // Closing lets libtiff finish writing into memory.bytes before they are moved out.
    if (f.handle.tif) {
        TIFFClose(f.handle.tif);
        f.handle.tif = nullptr;
    }
    f.broken = true;
    return std::move(f.memory.bytes);
}

bool TiffG4Pages::add(TiffG4& page) {
    lastError.clear();
    File& f = *file_;
    if (f.broken) {
        lastError = "an earlier page could not be written";
        return false;
    }
    // The in-memory file is opened with the first page only; "pages" is the name libtiff uses in
    // its messages.
    if (!f.handle.tif && !f.handle.open("pages", "w", &f.memory)) {
        lastError = f.handle.error;
        f.broken = true;
        return false;
    }
    const size_t before = f.memory.bytes.size();
    page.lastError.clear();
    // The page's documentName names it in error messages.
    if (!codePage(f.handle, page, page.documentName)) {
        // What this page began to write goes; the pages before stay whole.
        lastError = page.lastError;
        // Cuts the bytes back to where this page began; the handle stays open, so `broken` stops
        // any further pages.
        f.memory.bytes.resize(before);
        f.broken = true;
        return false;
    }
    ++pages_;
    return true;
}

// Counts every directory libtiff finds, whatever kind of page it holds, not only Group 4 pages.
int TiffG4::pageCount(const std::string& path) {
    Handle h;
    if (!h.open(path, "r")) return 0;
    return int(TIFFNumberOfDirectories(h.tif));
}

} // namespace platform
