// Letters per second of the letter engine: 1,000 and 10,000 one-page letters of a
// typical template (about 40 lines with fields and conditions) into one PDF
// record, and bare cairo drawing the same texts at the same places for
// comparison. Each also reports the peak memory one call adds (peak_MB), against
// the PDF's size (peak/pdf). All in one long-lived process, whose heap glibc has tuned
// after the first iterations: for profiling. What a host sees, a fresh process per
// call, is bench_fresh's figure.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <chrono>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ApprovalLetters.h"
#include "bench/BareCairo.h"
#include "bench/Settle.h"
#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Encoding.h"
#include "shell/Outputbuffer.h"
#include "xlib/Xminilog.h"

namespace {

// Output buffer per 1,000 letters: room for the page-stream record the baseline is made from.
constexpr size_t kBufferPer1000 = 16000000;

size_t bufferSize(int letters) {
    return kBufferPer1000 * size_t(letters) / 1000;
}

struct Fixture {
    std::string folder;
    std::string data;
    XMiniLog log;
    explicit Fixture(int letters) {
        folder = (std::filesystem::temp_directory_path() / ("qvl_bench_letters" + std::to_string(letters)))
                     .string();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Approval.QLT") << qvbench::kApprovalTemplate;
        data = qvbench::approvalData(letters);
        log.setFileName(folder + "/QVLettersDLL.LOG");
        log.setAutoClose(true);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& fixture(int letters) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& f = made[letters];
    if (!f) f = std::make_unique<Fixture>(letters);
    return *f;
}

// Memory a call adds at its peak: the resident set's high-water mark is reset
// before it (free heap given back first, so that it is not reused unseen).
class PeakMemory {
public:
    PeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = status("VmRSS:");
    }
    double megabytes() const { return double(status("VmHWM:") - base_) / 1024; }

private:
    static long status(const std::string& key) { // kB
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
        return 0;
    }
    long base_;
};

// The library's own output buffer: a call clears only what the one before it wrote.
struct Buffer {
    explicit Buffer(int letters) : size(bufferSize(letters)) { out.allocate(size + 1); }
    qv::shell::OutputBuffer out;
    size_t size;
};

// One request of `letters` letters, as the library makes it; returns the record's document.
std::string printLetters(int letters, bool pdf, Buffer& buf) {
    Fixture& f = fixture(letters);
    return qvbench::printLetters(f.folder, f.data, f.log, pdf, buf.out, buf.size);
}

void BM_LettersToPdf(benchmark::State& state) {
    const int letters = int(state.range(0));
    Buffer buffer(letters);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = printLetters(letters, true, buffer).size();
    if (bytes == 0) state.SkipWithError("no record");
    state.counters["letters/s"] =
        benchmark::Counter(double(state.iterations()) * letters, benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = double(bytes) / 1024;
    const PeakMemory peak;
    printLetters(letters, true, buffer);
    state.counters["peak_MB"] = peak.megabytes();
    state.counters["peak/pdf"] = peak.megabytes() * 1024 * 1024 / double(bytes);
}
BENCHMARK(BM_LettersToPdf)->Arg(1000)->Arg(10000)->UseRealTime()->Apply(qvbench::settle);

// The same pages drawn straight with cairo: the floor any PDF road has. The drawing's
// set-up (surface, fonts) is timed, as on the road; composing the pages is not.
void BM_BareCairoSameLetters(benchmark::State& state) {
    const int letters = int(state.range(0));
    std::unique_ptr<BareCairo> bare;
    {
        Buffer buffer(letters);
        const std::string stream = printLetters(letters, false, buffer);
        bare = std::make_unique<BareCairo>(
            platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size()));
    }
    size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = bare->renderPdf());
    state.counters["letters/s"] = benchmark::Counter(double(state.iterations()) * double(bare->pageCount()),
                                                     benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = double(bytes) / 1024;
    const PeakMemory peak;
    bare->renderPdf();
    state.counters["peak_MB"] = peak.megabytes();
    state.counters["peak/pdf"] = peak.megabytes() * 1024 * 1024 / double(bytes);
}
BENCHMARK(BM_BareCairoSameLetters)->Arg(1000)->Arg(10000)->UseRealTime()->Apply(qvbench::settle);

// The two side by side: each iteration prints the letters through the library, then has
// bare cairo draw the same pages, so that both see the same machine load; "ratio" is the
// library's time over bare cairo's.
void BM_LettersAgainstBareCairo(benchmark::State& state) {
    const int letters = int(state.range(0));
    Buffer buffer(letters);
    const std::string stream = printLetters(letters, false, buffer);
    BareCairo bare(platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size()));
    double roadTime = 0, bareTime = 0;
    size_t roadBytes = 0, bareBytes = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        roadBytes = printLetters(letters, true, buffer).size();
        const double a = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t0 = std::chrono::steady_clock::now();
        bareBytes = bare.renderPdf();
        const double b = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        roadTime += a;
        bareTime += b;
        state.SetIterationTime(a + b);
    }
    if (roadBytes == 0 || bareBytes == 0) state.SkipWithError("no document");
    const double n = double(state.iterations()) * letters;
    state.counters["road_ms_letter"] = roadTime / n * 1e3;
    state.counters["bare_ms_letter"] = bareTime / n * 1e3;
    state.counters["ratio"] = bareTime > 0 ? roadTime / bareTime : 0;
}
BENCHMARK(BM_LettersAgainstBareCairo)->Arg(1000)->Arg(10000)->UseManualTime()->Apply(qvbench::settle);

} // namespace
