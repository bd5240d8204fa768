// Letters per second of the letter engine: 1,000 and 10,000 one-page letters of a
// typical template (about 40 lines with fields and conditions) into one PDF
// record, and bare cairo drawing the same texts at the same places for
// comparison. Each also reports the peak memory one call adds (peak_MB), against
// the PDF's size (peak/pdf).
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

#include "bench/BareCairo.h"
#include "bench/Settle.h"
#include "letters/engine/Printqvl.h"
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

const char* const kTemplate = R"(; a typical approval letter
PAPERSIZE=LETTER
FONTNAME=Arial
FONTSIZE=14
BOLD=ON
TEXTCENTER=Northfield Savings Bank
BOLD=OFF
FONTSIZE=10
TEXTCENTER=100 Main Street, Springfield
NL
TEXTRIGHT=[TODAYFULL]
NL
TEXT=[TOCAMEL][FirstName] [LastName]
TEXTIF=[Street]
TEXTIF=[City], [State] [Zip]
NL
TEXT=Dear [FirstName],
NL
TEXT=Thank you for your application [anAppId] for a loan of [$=LoanAmt]. We are pleased to tell you that your application has been approved on the terms below.
NL
TEXTFLDSTART=CoBorrower
TEXT=Co-borrower: [CoBorrower]
TEXTFLDELSE
TEXT=You applied as a single applicant.
TEXTFLDEND
TEXTFLDBEGIN=IF(State=TX) || IF(State=OK)
TEXT=Texas and Oklahoma borrowers: see the enclosed state notice.
TEXTFLDEND
TEXTONLINE=Loan amount:
TABTO=3.0
CURRRJUST=LoanAmt,1.5
NL
TEXTONLINE=Fees:
TABTO=3.0
CURRRJUST=Fees,1.5
NL
TEXTONLINE=Total:
TABTO=3.0
CURRRJUSTSUM=LoanAmt|Fees,1.5
NL
TEXT=Term: [Term] month[PLURAL=Term]
TEXTFLD=Rate:Rate: [Rate]%
NL
TEXT=Sincerely,
NL
TEXT=Loan Department
)";

std::string mapText(const std::vector<std::pair<std::string, std::string>>& f) {
    std::string s = "\x1C";
    for (size_t i = 0; i < f.size(); ++i)
        s += (i ? "\x05 " : "") + f[i].first + "\x18" + f[i].second;
    return s + "\x1D";
}

struct Fixture {
    std::string folder;
    std::string data;
    XMiniLog log;
    explicit Fixture(int letters) {
        folder = (std::filesystem::temp_directory_path() / ("qvl_bench_letters" + std::to_string(letters)))
                     .string();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Approval.QLT") << kTemplate;
        data = "\x1E";
        for (int i = 0; i < letters; ++i) {
            data += (i ? "\x05 " : "") + mapText({{"QVLTemplateName", "Approval"},
                                                  {"anAppId", "A-" + std::to_string(10000 + i)},
                                                  {"FirstName", "anna"},
                                                  {"LastName", "WALSH"},
                                                  {"Street", "12 Elm St"},
                                                  {"City", "Austin"},
                                                  {"State", i % 2 ? "TX" : "CA"},
                                                  {"Zip", "78701"},
                                                  {"LoanAmt", std::to_string(10000 + i)},
                                                  {"Fees", "250.50"},
                                                  {"Term", "36"},
                                                  {"Rate", "5.25"},
                                                  {"CoBorrower", i % 3 ? "" : "Bo Chen"}});
        }
        data += "\x1F";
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
    PrintQVL engine;
    engine.setOutputPDFs(pdf);
    engine.setMiniLog(&f.log);
    engine.request.fillFromDLLStrs("Bench", "Letters.PDF", f.data.c_str(), f.folder.c_str(), pdf);
    std::FILE* saved = stdout; // the job's progress lines are not what is measured
    stdout = std::fopen("/dev/null", "w");
    const int size = engine.processDLLPrintQVLRequest(buf.out, static_cast<unsigned int>(buf.size));
    const char* buffer = buf.out.data();
    std::fclose(stdout);
    stdout = saved;
    if (size < 22 || buffer[0] != '1') return {};
    const size_t nameLen = std::stoul(std::string(&buffer[1], 2));
    const size_t dataLen = std::stoul(std::string(&buffer[3 + nameLen], 8));
    return std::string(&buffer[11 + nameLen], dataLen);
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
