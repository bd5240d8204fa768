// The version-5 boarding and credit-bureau summary sheet on its buffer road (the bureau
// pass with its bitmap pages, the sheet, the TIFF with both, the index record) against the
// direct road of the same pages: cairo draws each page in A1 at 200 dpi and libtiff codes
// it as Group 4 into one multi-page TIFF in memory (bench/DirectG4.h).
//
// The data is sized for a sheet of about ten pages and five bureau pages: its lists grow
// until the sheet reaches ten pages (or the largest size tried), and the applicant's
// report until it fills five pages. The page counts are reported beside the times.
// Both roads run alternately within every iteration; "ratio" is the road's time over the
// direct road's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/DirectG4.h"
#include "bench/Measure.h"
#include "bench/Settle.h"
#include "platform/page/PageStream.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Reprequest.h"
#include "reports/customer/Printbsk.h"
#include "xlib/Xmask.h"

using namespace qv::reports;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string mapOf(const Entries& entries) {
    std::string t = mapBegin;
    for (size_t i = 0; i < entries.size(); ++i)
        t += (i ? std::string(itemSep) + " " : "") + entries[i].first + keySep + entries[i].second;
    return t + mapEnd;
}

std::string listOf(const std::vector<std::string>& items) {
    std::string t = vectorBegin;
    for (size_t i = 0; i < items.size(); ++i)
        t += (i ? std::string(itemSep) + " " : "") + items[i];
    return t + vectorEnd;
}

// A loan with `rows` collateral items, fees, disbursements, reasons and comments, four
// borrowers, and an applicant whose bureau report has `bureauLines` lines.
std::string sheetData(int rows, int bureauLines) {
    Entries cd = {{"version", "5"},          {"anRefId", "B-1001"},      {"anTtlFinAmt", "48,250.00"},
                  {"anAmtReq", "50,000.00"}, {"anLoanDt", "03/14/2025"}, {"anDueDt", "03/14/2030"},
                  {"anLoanNum", "LN-4410"},  {"anPrmClCdD", "Auto"},     {"anLoanOffNum", "O-17"},
                  {"anPmtTypD", "1"},        {"anPmtTypR", "1"},         {"anLoanAmt", "48,250.00"}};
    std::vector<std::string> report;
    for (int i = 0; i < bureauLines; ++i)
        report.push_back("~BTRADE " + std::to_string(1000 + i) + "~n  BANK OF BENCH  OPEN  BAL " +
                         std::to_string(2000 + 13 * i) + "  ~C00FF00FFSTATUS CURRENT");
    std::vector<std::string> borrowers;
    for (int b = 0; b < 4; ++b) {
        Entries m = {{"atFName", "First" + std::to_string(b)},
                     {"atMName", "M"},
                     {"atLName", "Last" + std::to_string(b)},
                     {"atCIF", "CIF" + std::to_string(b)},
                     {"atBwrTypD", b ? "Co-Applicant" : "Applicant"}};
        if (b == 0)
            m.push_back({"REPORT", mapOf({{"_cbDataC", "true"}, {"cb_report_image", listOf(report)}})});
        borrowers.push_back(mapOf(m));
    }
    std::vector<std::string> collateral, fees, disbursements, reasons, comments;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i + 1);
        collateral.push_back(
            mapOf({{"clTypD", "Vehicle"}, {"clDesc", "Collateral item " + n}, {"clVal", "1,500.00"}}));
        fees.push_back(mapOf(
            {{"anFeeDesc", "Fee " + n}, {"anFeeFinC", i % 2 ? "true" : "false"}, {"anFeeAct", "25.00"}}));
        disbursements.push_back(
            mapOf({{"dsbType", "Check"}, {"dsbName", "Payee " + n}, {"dsbAmt", "100.00"}}));
        reasons.push_back(mapOf({{"type", "Review"}, {"code", "R" + n}, {"rsn", "Reason text " + n}}));
        comments.push_back(
            mapOf({{"cmtTypD", "Officer"},
                   {"cmtDt", "03/01/2025"},
                   {"cmtUser", "officer"},
                   {"cmtA", listOf({"Comment line one of " + n, "Comment line two of " + n})}}));
    }
    return "<>BoardingDataSheet<>" + mapOf({{"bankName", "Bench Bank"},
                                            {"classificationData", mapOf(cd)},
                                            {"borrowers", listOf(borrowers)},
                                            {"collateral", listOf(collateral)},
                                            {"fees", listOf(fees)},
                                            {"disbursements", listOf(disbursements)},
                                            {"reasons", listOf(reasons)},
                                            {"comments", listOf(comments)}});
}

// The request as the library's dispatch prepares it for this sheet.
void prepare(RepRequest& request, const std::string& data) {
    request.fillFromDLLStrs("PrintBDS", "Boarding Summary", "BENCH.pdf", data, true, false);
    request.setOutputPDF(false);
    request.setOutputTIF(true);
}

// The sheet's and the bureau pass's page streams.
struct PageStreams {
    platform::MemoryStream sheet, bureau;
    size_t sheetPages = 0, bureauPages = 0;
};
void record(const std::string& data, PageStreams& out) {
    RepRequest request;
    prepare(request, data);
    PrintBSK bsk;
    bsk.request = &request;
    bsk.recordPages(out.bureau, &PrintBSK::rfPrintBSKCBReps);
    bsk.recordPages(out.sheet, &PrintBSK::rfPrintBSK);
    out.sheetPages = platform::readPageStream(out.sheet.data(), size_t(out.sheet.size())).pages.size();
    out.bureauPages = platform::readPageStream(out.bureau.data(), size_t(out.bureau.size())).pages.size();
}

// Runs in a folder of its own (the work files go to ./dll), with the progress lines kept
// off the terminal.
class Road {
public:
    Road() : old_(std::filesystem::current_path()) {
        folder_ = std::filesystem::temp_directory_path() / ("qv_bench_bsk_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        oldOut_ = std::cout.rdbuf(sink_.rdbuf());
    }
    ~Road() {
        std::cout.rdbuf(oldOut_);
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The bytes the sheet wrote into the buffer (both records).
    int run(const std::string& data) {
        RepRequest request;
        prepare(request, data);
        PrintBSK bsk;
        bsk.dllPrintBSKReportCBReps(&request);
        const int n = bsk.dllPrintBSKReport(&request, buffer_.data());
        sink_.str("");
        return n;
    }

private:
    std::filesystem::path old_, folder_;
    std::ostringstream sink_;
    std::streambuf* oldOut_ = nullptr;
    std::vector<char> buffer_ = std::vector<char>(RepRequest::kDllBufSize, '\0');
};

size_t directRoad(const PageStreams& pages) {
    platform::Document doc = platform::readPageStream(pages.sheet.data(), size_t(pages.sheet.size()));
    platform::Document bureau = platform::readPageStream(pages.bureau.data(), size_t(pages.bureau.size()));
    for (auto& page : bureau.pages)
        doc.pages.push_back(std::move(page));
    return qvbench::directGroup4(doc);
}

void BM_SummarySheetAgainstDirect(benchmark::State& state) {
    Road road; // also keeps the sizing passes' lines off the terminal
    int rows = 0, lines = 200;
    PageStreams pages;
    while (pages.sheetPages < 10 && rows < 512) {
        rows += rows < 32 ? 1 : rows;
        pages = PageStreams();
        record(sheetData(rows, lines), pages);
    }
    while (pages.bureauPages < 5 && lines < 1000) {
        lines += 10;
        pages = PageStreams();
        record(sheetData(rows, lines), pages);
    }
    const std::string data = sheetData(rows, lines);

    int roadBytes = 0;
    size_t directBytes = 0;
    const qvbench::Alternation t = qvbench::alternate(
        state, [&] { roadBytes = road.run(data); }, [&] { directBytes = directRoad(pages); });
    if (roadBytes <= 0 || directBytes == 0) state.SkipWithError("a road made no document");
    const double n = double(state.iterations());
    state.counters["road_ms"] = t.road / n * 1e3;
    state.counters["direct_ms"] = t.direct / n * 1e3;
    state.counters["ratio"] = t.ratio();
    state.counters["sheet_pages"] = double(pages.sheetPages);
    state.counters["bureau_pages"] = double(pages.bureauPages);
    qvbench::peakMemory(state);
}
BENCHMARK(BM_SummarySheetAgainstDirect)->UseManualTime()->Apply(qvbench::settle);

} // namespace
