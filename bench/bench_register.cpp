// Page rate of a 100-page loan/application register printed as PDF through the
// print class's buffer entry (data parsing, page writer, page stream, PDF renderer,
// output record) against bare cairo drawing the same texts at the same places.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BareCairo.h"
#include "bench/RegisterData.h"
#include "bench/ReportSamples.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Printlar.h"
#include "xlib/Xmask.h"

using namespace qv::reports;

namespace {

constexpr int kPages = 100;

const std::string& data() {
    static const std::string text = qvbench::registerData(kPages);
    return text;
}

// The document of the record the entry writes.
std::string printed(bool pdf, std::vector<char>& buffer) {
    RepRequest request;
    request.fillFromDLLStrs("PrintLAR", "Loan Application Register", "lar.pdf", data(), pdf, false);
    const int count = PrintLAR().dllPrintLARReport(&request, buffer.data());
    if (count <= 0) return {};
    return qvbench::recordDocument(buffer.data());
}

void registerPdf(benchmark::State& state) {
    std::vector<char> buffer(RepRequest::kDllBufSize);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = printed(true, buffer).size();
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = double(bytes) / 1024;
}

void bareCairo(benchmark::State& state) {
    std::vector<char> buffer(RepRequest::kDllBufSize);
    const std::string stream = printed(false, buffer);
    const platform::Document doc =
        platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    if (doc.pages.size() != kPages) state.SkipWithError("the register does not fill 100 pages");
    const BareCairo bare(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.renderPdf());
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(registerPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bareCairo)->Unit(benchmark::kMillisecond)->UseRealTime();
