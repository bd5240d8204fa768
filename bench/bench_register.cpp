// Page rate of a 100-page loan/application register printed as PDF through the
// print class's buffer entry (data parsing, page writer, page stream, PDF renderer,
// output record) against bare cairo drawing the same texts at the same places.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BareCairo.h"
#include "platform/page/PageStream.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Printlar.h"
#include "xlib/Xmask.h"

using namespace qv::reports;

namespace {

constexpr int kRowsPerPage = 44;
constexpr int kPages = 100;

std::string listText(const std::vector<std::string>& items) {
    std::string t = vectorBegin;
    for (size_t i = 0; i < items.size(); ++i)
        t += (i ? std::string(itemSep) + " " : "") + items[i];
    return t + vectorEnd;
}

// One row per application, every cell filled: the register fills exactly 100 pages.
std::string registerData() {
    const char* keys[] = {"appID",      "appRcvDt",    "loanType",      "purpose",   "ownerOcc",
                          "loanAmt",    "actionTaken", "dtActionTaken", "msaCode",   "stateCode",
                          "countyCode", "censusTNum",  "raceApp",       "raceCoApp", "sexApp",
                          "sexCoApp",   "gaIncome",    "purchasedBy"};
    std::vector<std::vector<std::string>> lists(std::size(keys));
    for (int i = 0; i < kRowsPerPage * kPages; ++i) {
        const std::string n = std::to_string(i);
        const std::string row[] = {"A" + n,
                                   "01/15/2024",
                                   "Conv",
                                   "Purchase",
                                   "Y",
                                   std::to_string(90 + i % 400),
                                   "Approved",
                                   "02/20/2024",
                                   "5600",
                                   "32",
                                   "231",
                                   "0012.34",
                                   "White",
                                   "Asian",
                                   "Female",
                                   "Male",
                                   std::to_string(40000 + 17 * i),
                                   "FNMA"};
        for (size_t k = 0; k < std::size(keys); ++k)
            lists[k].push_back(row[k]);
    }
    std::string map = mapBegin + std::string("bankName") + keySep + "First Prairie Savings Bank";
    for (size_t k = 0; k < std::size(keys); ++k)
        map += std::string(itemSep) + " " + keys[k] + keySep + listText(lists[k]);
    return "<>LoanApplicationRegister<>" + map + mapEnd;
}

const std::string& data() {
    static const std::string text = registerData();
    return text;
}

// The document of the record the entry writes.
std::string printed(bool pdf, std::vector<char>& buffer) {
    RepRequest request;
    request.fillFromDLLStrs("PrintLAR", "Loan Application Register", "lar.pdf", data(), pdf, false);
    const int count = PrintLAR().dllPrintLARReport(&request, buffer.data());
    const size_t nameLength = std::stoul(std::string(buffer.data(), 2));
    const size_t docLength = std::stoul(std::string(buffer.data() + 2 + nameLength, 8));
    if (count <= 0) return {};
    return std::string(buffer.data() + 2 + nameLength + 8, docLength);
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
