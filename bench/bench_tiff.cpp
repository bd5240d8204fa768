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
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "bench/DirectG4.h"
#include "bench/Measure.h"
#include "bench/Settle.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"

using namespace qv::reports;

namespace {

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

size_t directRoad(const platform::MemoryStream& pages) {
    return qvbench::directGroup4(platform::readPageStream(pages.data(), size_t(pages.size())));
}

void perPage(benchmark::State& state, const char* name, int pages) {
    state.counters[name] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_RoadAgainstDirect(benchmark::State& state) {
    const int pages = int(state.range(0));
    platform::MemoryStream stream = reportPages(pages);
    TiffRoad road;
    size_t roadBytes = 0, directBytes = 0;
    const qvbench::Alternation t = qvbench::alternate(
        state, [&] { roadBytes = road.run(stream); }, [&] { directBytes = directRoad(stream); });
    if (roadBytes == 0 || directBytes == 0) state.SkipWithError("a road made no document");
    const double n = double(state.iterations()) * pages;
    state.counters["road_ms_page"] = t.road / n * 1e3;
    state.counters["direct_ms_page"] = t.direct / n * 1e3;
    state.counters["ratio"] = t.ratio();
    state.counters["road_kB"] = double(roadBytes) / 1024;
    state.counters["direct_kB"] = double(directBytes) / 1024;
    qvbench::peakMemory(state);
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
    qvbench::peakMemory(state);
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
