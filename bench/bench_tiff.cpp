// The TIFF road of a 10-page report: page bitmaps, our LZW page TIFFs, Group 4 pages
// gathered into one multi-page file, read back into memory; beside it the direct road
// of the same pages: render in memory, libtiff Group 4, append. Counters: seconds per
// page (shown in ms as "m") and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/image/TiffG4.h"
#include "platform/page/PageStream.h"
#include "platform/render/BitmapRenderer.h"
#include "reports/core/Reprequest.h"

namespace {

constexpr int kPages = 10;

// A status-report-like page: a title, fifty lines of text in ruled boxes, a shaded band.
platform::MemoryStream reportPages() {
    namespace op = platform::op;
    platform::Document doc;
    doc.title = "Loan status";
    for (int p = 0; p < kPages; ++p) {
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

std::string scratch() {
    const auto dir = std::filesystem::temp_directory_path() / ("qv_bench_tiff_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void counters(benchmark::State& state) {
    state.counters["s_per_page"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

void BM_TiffRoad(benchmark::State& state) {
    platform::MemoryStream pages = reportPages();
    const std::string work = scratch() + "/BENCH.TIF";
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    size_t bytes = 0;
    for (auto _ : state) {
        RepRequest r;
        r.setOutputTIF(true);
        r.processTIFStream(&pages, work);
        bytes = size_t(r.getOutputStream()->size());
        sink.str("");
    }
    std::cout.rdbuf(old);
    std::filesystem::remove_all(std::filesystem::path(work).parent_path());
    if (bytes == 0) state.SkipWithError("the road made no document");
    counters(state);
    state.counters["tiff_bytes"] = double(bytes);
}
BENCHMARK(BM_TiffRoad)->Unit(benchmark::kMillisecond);

void BM_DirectGroup4(benchmark::State& state) {
    platform::MemoryStream pages = reportPages();
    const std::string path = scratch() + "/DIRECT.TIF";
    size_t bytes = 0;
    for (auto _ : state) {
        const platform::Document doc = platform::readPageStream(pages.data(), pages.bytes().size());
        platform::BitmapRenderer renderer;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            platform::TiffG4 g4;
            g4.setPage(renderer.renderPage(doc.pages[p]));
            g4.documentName = "DIRECT" + std::to_string(p + 1) + ".TIF";
            g4.imageDescription = "Vantrel Corporation";
            if (!(p == 0 ? g4.saveToFile(path) : g4.appendToFile(path))) state.SkipWithError("write failed");
        }
        platform::MemoryStream out;
        out.loadFromFile(path);
        bytes = out.bytes().size();
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    counters(state);
    state.counters["tiff_bytes"] = double(bytes);
}
BENCHMARK(BM_DirectGroup4)->Unit(benchmark::kMillisecond);

} // namespace
