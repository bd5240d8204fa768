// Letters per second of the letter engine: 1,000 one-page letters of a typical
// template (about 40 lines with fields and conditions) into one PDF record, and
// bare cairo drawing the same texts at the same places for comparison.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BareCairo.h"
#include "bench/Settle.h"
#include "letters/engine/Printqvl.h"
#include "platform/font/FontCatalog.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Encoding.h"
#include "xlib/Xminilog.h"

namespace {

constexpr int kLetters = 1000;
constexpr unsigned int kBufferSize = 16000000;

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
    Fixture() {
        folder = (std::filesystem::temp_directory_path() / "qvl_bench_letters").string();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Approval.QLT") << kTemplate;
        data = "\x1E";
        for (int i = 0; i < kLetters; ++i) {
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

Fixture& fixture() {
    static Fixture f;
    return f;
}

// One request of kLetters letters; returns the record's document.
std::string printLetters(bool pdf, std::vector<char>& buffer) {
    Fixture& f = fixture();
    PrintQVL engine;
    engine.setOutputPDFs(pdf);
    engine.setMiniLog(&f.log);
    engine.request.fillFromDLLStrs("Bench", "Letters.PDF", f.data.c_str(), f.folder.c_str(), pdf);
    std::FILE* saved = stdout; // the job's progress lines are not what is measured
    stdout = std::fopen("/dev/null", "w");
    const int size = engine.processDLLPrintQVLRequest(buffer.data(), kBufferSize);
    std::fclose(stdout);
    stdout = saved;
    if (size < 22 || buffer[0] != '1') return {};
    const size_t nameLen = std::stoul(std::string(&buffer[1], 2));
    const size_t dataLen = std::stoul(std::string(&buffer[3 + nameLen], 8));
    return std::string(&buffer[11 + nameLen], dataLen);
}

void BM_LettersToPdf(benchmark::State& state) {
    std::vector<char> buffer(kBufferSize + 1);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = printLetters(true, buffer).size();
    if (bytes == 0) state.SkipWithError("no record");
    state.counters["letters/s"] =
        benchmark::Counter(double(state.iterations()) * kLetters, benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_LettersToPdf)->UseRealTime()->Apply(qvbench::settle);

// The same pages drawn straight with cairo: the floor any PDF road has. The letters
// job that composes them and the set-up of the drawing are timed, as on the road.
void BM_BareCairoSameLetters(benchmark::State& state) {
    std::vector<char> buffer(kBufferSize + 1);
    size_t pages = 0;
    for (auto _ : state) {
        const std::string stream = printLetters(false, buffer);
        const platform::Document doc =
            platform::readPageStream(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
        const BareCairo bare(doc);
        benchmark::DoNotOptimize(bare.renderPdf());
        pages = bare.pageCount();
    }
    if (pages == 0) state.SkipWithError("no pages");
    state.counters["letters/s"] =
        benchmark::Counter(double(state.iterations()) * kLetters, benchmark::Counter::kIsRate);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_BareCairoSameLetters)->UseRealTime()->Apply(qvbench::settle);

} // namespace
