// The TIFF road of a report (RepRequest::processTIFStream) against the direct road of
// the same pages: cairo draws each page in A1 at 200 dpi and libtiff codes it as Group 4
// into one multi-page TIFF in memory. Both start from the same page stream, and each
// times everything from it to the finished document (parsing, surfaces, painters).
//
// BM_RoadAgainstDirect runs the two roads alternately within every iteration, so that
// both see the same machine load; "ratio" is the road's time over the direct road's.
// The direct road's cost per page is flat by construction, so a ratio that stays the
// same from 10 to 200 pages says the road's is flat too. BM_TiffRoad and
// BM_DirectGroup4 alone give the processor time per page ("s_page").
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "bench/Settle.h"
#include "platform/page/PageStream.h"
#include "platform/render/PagePainter.h"
#include "reports/core/Reprequest.h"

using namespace qv::reports;

namespace {

constexpr int kDpi = 200;

// A status-report-like page: a title, fifty lines of text in ruled boxes, a shaded band.
platform::MemoryStream reportPages(int pages) {
    namespace op = platform::op;
    platform::Document doc;
    doc.title = "Loan status";
    for (int p = 0; p < pages; ++p) {
        platform::Page page;
        platform::FontSpec title;
        title.size = 16;
        title.bold = true;
        page.ops.push_back(op::SetFont{title});
        page.ops.push_back(op::Text{0.5, 0.8, "Application status report - page " + std::to_string(p + 1)});
        page.ops.push_back(op::Shade{0.5, 1.0, 8.0, 1.3, 20});
        page.ops.push_back(op::SetFont{platform::FontSpec{}});
        page.ops.push_back(op::SetPen{0, 0.01, false});
        for (int l = 0; l < 50; ++l) {
            const double y = 1.6 + l * 0.18;
            page.ops.push_back(op::Rect{0.5, y - 0.14, 8.0, y + 0.04});
            page.ops.push_back(op::Text{0.6, y,
                                        "Borrower " + std::to_string(1000 + l) + "  Loan amount $" +
                                            std::to_string(125000 + 731 * l) +
                                            ".00  Rate 6.25%  Status APPROVED"});
        }
        doc.pages.push_back(page);
    }
    platform::MemoryStream s;
    platform::writePageStream(doc, s);
    return s;
}

// The request's road, its progress lines kept off the terminal. Returns the document size.
class TiffRoad {
public:
    TiffRoad() {
        folder_ = std::filesystem::temp_directory_path() / ("qv_bench_tiff_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~TiffRoad() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    size_t run(platform::MemoryStream& pages) {
        std::streambuf* old = std::cout.rdbuf(sink_.rdbuf());
        RepRequest r;
        r.setOutputTIF(true);
        r.processTIFStream(&pages, (folder_ / "BENCH.TIF").string());
        std::cout.rdbuf(old);
        sink_.str("");
        return size_t(r.getOutputStream()->size());
    }

private:
    std::filesystem::path folder_;
    std::ostringstream sink_;
};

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

size_t directRoad(const platform::MemoryStream& pages) {
    static const BitReverse reverse;
    const platform::Document doc = platform::readPageStream(pages.data(), size_t(pages.size()));
    platform::PagePainter painter(platform::PagePainter::Target::Bitmap, 72.0 / kDpi);
    MemoryFile file;
    TIFF* t = TIFFClientOpen("direct", "w", &file, MemoryFile::read, MemoryFile::write, MemoryFile::seek,
                             MemoryFile::close, MemoryFile::size, MemoryFile::map, MemoryFile::unmap);
    cairo_surface_t* s = nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> line;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const platform::Page& page = doc.pages[p];
        const int pw = int(page.width * kDpi + 0.5), ph = int(page.height * kDpi + 0.5);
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
        cairo_scale(cr, kDpi / 72.0, kDpi / 72.0);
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
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(kDpi));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(kDpi));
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

void perPage(benchmark::State& state, const char* name, int pages) {
    state.counters[name] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void peakMemory(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_RoadAgainstDirect(benchmark::State& state) {
    const int pages = int(state.range(0));
    platform::MemoryStream stream = reportPages(pages);
    TiffRoad road;
    double roadTime = 0, directTime = 0;
    size_t roadBytes = 0, directBytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        roadBytes = road.run(stream);
        const double a = seconds(t0);
        t0 = std::chrono::steady_clock::now();
        directBytes = directRoad(stream);
        const double b = seconds(t0);
        roadTime += a;
        directTime += b;
        state.SetIterationTime(a + b);
    }
    if (roadBytes == 0 || directBytes == 0) state.SkipWithError("a road made no document");
    const double n = double(state.iterations()) * pages;
    state.counters["road_ms_page"] = roadTime / n * 1e3;
    state.counters["direct_ms_page"] = directTime / n * 1e3;
    state.counters["ratio"] = directTime > 0 ? roadTime / directTime : 0;
    state.counters["road_kB"] = double(roadBytes) / 1024;
    state.counters["direct_kB"] = double(directBytes) / 1024;
    peakMemory(state);
}
BENCHMARK(BM_RoadAgainstDirect)->Arg(10)->Arg(100)->Arg(200)->UseManualTime()->Apply(qvbench::settle);

void BM_TiffRoad(benchmark::State& state) {
    const int pages = int(state.range(0));
    platform::MemoryStream stream = reportPages(pages);
    TiffRoad road;
    size_t bytes = 0;
    for (auto _ : state)
        bytes = road.run(stream);
    if (bytes == 0) state.SkipWithError("the road made no document");
    perPage(state, "s_page", pages);
    peakMemory(state);
}
BENCHMARK(BM_TiffRoad)->Arg(10)->Arg(200)->Apply(qvbench::settle);

void BM_DirectGroup4(benchmark::State& state) {
    const int pages = int(state.range(0));
    platform::MemoryStream stream = reportPages(pages);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = directRoad(stream);
    if (bytes == 0) state.SkipWithError("no document");
    perPage(state, "s_page", pages);
}
BENCHMARK(BM_DirectGroup4)->Arg(10)->Arg(200)->Apply(qvbench::settle);

} // namespace
