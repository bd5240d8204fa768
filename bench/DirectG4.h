#pragma once
// The direct road of a TIFF document, the yardstick of our TIFF benchmarks: cairo draws
// each page of a composed document in A1 at 200 dpi and libtiff codes it as Group 4 into
// one multi-page TIFF in memory.
#include <cairo.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/page/PageStream.h"
#include "platform/render/PagePainter.h"

namespace qvbench {

constexpr int kDirectDpi = 200;

// libtiff over a growing byte vector.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    uint64_t pos = 0;

    static tmsize_t read(thandle_t h, void* buf, tmsize_t n) {
        auto* f = static_cast<MemoryFile*>(h);
        const uint64_t left = f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0;
        const size_t k = size_t(std::min<uint64_t>(left, uint64_t(n)));
        std::memcpy(buf, f->bytes.data() + f->pos, k);
        f->pos += k;
        return tmsize_t(k);
    }
    static tmsize_t write(thandle_t h, void* buf, tmsize_t n) {
        auto* f = static_cast<MemoryFile*>(h);
        if (f->pos + uint64_t(n) > f->bytes.size()) f->bytes.resize(size_t(f->pos + uint64_t(n)));
        std::memcpy(f->bytes.data() + f->pos, buf, size_t(n));
        f->pos += uint64_t(n);
        return n;
    }
    static toff_t seek(thandle_t h, toff_t off, int whence) {
        auto* f = static_cast<MemoryFile*>(h);
        f->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? f->pos + off : f->bytes.size() + off;
        return f->pos;
    }
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}
};

// Cairo's A1 rows hold the leftmost pixel in the lowest bit of each byte (on this
// little-endian machine); TIFF rows want it in the highest.
struct BitReverse {
    uint8_t table[256];
    BitReverse() {
        for (int v = 0; v < 256; ++v) {
            uint8_t r = 0;
            for (int k = 0; k < 8; ++k)
                r = uint8_t(r | (((v >> k) & 1) << (7 - k)));
            table[v] = r;
        }
    }
};

// Draws every page of the document and codes it as Group 4 into one multi-page TIFF in
// memory; returns its size.
inline size_t directGroup4(const platform::Document& doc) {
    static const BitReverse reverse;
    platform::PagePainter painter(platform::PagePainter::Target::Bitmap, 72.0 / kDirectDpi);
    MemoryFile file;
    TIFF* t = TIFFClientOpen("direct", "w", &file, MemoryFile::read, MemoryFile::write, MemoryFile::seek,
                             MemoryFile::close, MemoryFile::size, MemoryFile::map, MemoryFile::unmap);
    cairo_surface_t* s = nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> line;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const platform::Page& page = doc.pages[p];
        const int pw = int(page.width * kDirectDpi + 0.5), ph = int(page.height * kDirectDpi + 0.5);
        if (!s || pw != w || ph != h) {
            if (s) cairo_surface_destroy(s);
            s = cairo_image_surface_create(CAIRO_FORMAT_A1, pw, ph);
            w = pw;
            h = ph;
        }
        const int stride = cairo_image_surface_get_stride(s);
        cairo_surface_flush(s);
        std::memset(cairo_image_surface_get_data(s), 0, size_t(stride) * size_t(h));
        cairo_surface_mark_dirty(s);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, kDirectDpi / 72.0, kDirectDpi / 72.0);
        painter.paint(cr, page);
        cairo_destroy(cr);
        cairo_surface_flush(s);

        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(kDirectDpi));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(kDirectDpi));
        TIFFSetField(t, TIFFTAG_DOCUMENTNAME, ("DIRECT" + std::to_string(p + 1) + ".TIF").c_str());
        TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, "Vantrel Corporation");
        const uint8_t* data = cairo_image_surface_get_data(s);
        line.resize(size_t(w + 7) / 8);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = data + size_t(y) * size_t(stride);
            for (size_t i = 0; i < line.size(); ++i)
                line[i] = reverse.table[row[i]];
            TIFFWriteScanline(t, line.data(), uint32_t(y), 0);
        }
        TIFFWriteDirectory(t);
    }
    if (s) cairo_surface_destroy(s);
    TIFFClose(t);
    return file.bytes.size();
}

} // namespace qvbench
