// Page rates of the PDF road (page writer, page stream, PDF renderer) against
// bare cairo drawing the same operations at the same places, and the time of one
// 200-dpi page bitmap on a renderer that keeps its canvas (the Time column of
// bitmapPage is per page).
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BareCairo.h"
#include "bench/Settle.h"
#include "platform/font/FontCatalog.h"
#include "platform/page/PageWriter.h"
#include "platform/render/BitmapRenderer.h"
#include "platform/render/PdfRenderer.h"
#include "platform/vcl/Encoding.h"

using namespace platform;

namespace {

constexpr int kPages = 10;

// A dense report page: 60 lines of 8 cells.
void reportPage(PageWriter& w, int page) {
    w.setFont("Arial", 8);
    w.clearTabs();
    w.setTab(0.5, Justify::Left, 1.6, 0.03);
    for (int c = 1; c < 8; ++c)
        w.setTab(PageWriter::TabAfterPrevious, Justify::Right, 0.85, 0.03);
    char cell[32];
    for (int line = 0; line < 60; ++line) {
        w.newLine();
        std::snprintf(cell, sizeof cell, "Borrower %d-%02d", page, line);
        w.tab(cell);
        for (int c = 1; c < 8; ++c) {
            std::snprintf(cell, sizeof cell, "%d,%03d.%02d", line * 7 + c, (line * 131 + c * 17) % 1000,
                          c * 11);
            w.tab(cell);
        }
    }
}

// A letter page: 40 lines of running text.
void letterPage(PageWriter& w, int page) {
    w.setFont("Times New Roman", 11);
    for (int line = 0; line < 40; ++line) {
        w.newLine();
        w.print(
            "We are pleased to confirm that your loan application has been received and is in review, page " +
            std::to_string(page) + ".");
    }
}

using PageFn = void (*)(PageWriter&, int);

void compose(PageWriter& w, MemoryStream& out, PageFn fn) {
    w.setStream(&out);
    w.setMargins(0.5, 0.5, 0.5, 0.5);
    w.onPrint = [fn](PageWriter& pw) {
        for (int p = 0; p < kPages; ++p) {
            if (p > 0) pw.newPage();
            fn(pw, p + 1);
        }
    };
    w.execute();
}

void pdfRoad(benchmark::State& state, PageFn fn) {
    PdfRenderer renderer;
    renderer.info = {"Bench", "Vantrel Corporation", "Vantrel QVReports", "Vantrel Corporation"};
    size_t bytes = 0;
    for (auto _ : state) {
        MemoryStream pageStream, pdf;
        PageWriter w;
        compose(w, pageStream, fn);
        renderer.render(pageStream.data(), size_t(pageStream.size()), pdf);
        bytes = size_t(pdf.size());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = double(bytes) / 1024;
}

// The same operations at the same places through cairo's own calls, fonts from the
// same faces, into memory; composing the pages and the set-up are timed as on the road.
void bareCairo(benchmark::State& state, PageFn fn) {
    for (auto _ : state) {
        MemoryStream pageStream;
        PageWriter w;
        compose(w, pageStream, fn);
        const BareCairo bare(w.document());
        benchmark::DoNotOptimize(bare.renderPdf());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(state.iterations()) * kPages, benchmark::Counter::kIsRate);
}

void bitmapPage(benchmark::State& state, PageFn fn) {
    MemoryStream pageStream;
    PageWriter w;
    compose(w, pageStream, fn);
    const Page& page = w.document().pages.at(0);
    BitmapRenderer renderer;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderPage(page));
}

} // namespace

BENCHMARK_CAPTURE(pdfRoad, report, reportPage)->UseRealTime()->Apply(qvbench::settle);
BENCHMARK_CAPTURE(bareCairo, report, reportPage)->UseRealTime()->Apply(qvbench::settle);
BENCHMARK_CAPTURE(pdfRoad, letter, letterPage)->UseRealTime()->Apply(qvbench::settle);
BENCHMARK_CAPTURE(bareCairo, letter, letterPage)->UseRealTime()->Apply(qvbench::settle);
BENCHMARK_CAPTURE(bitmapPage, report, reportPage)->UseRealTime()->Apply(qvbench::settle);
BENCHMARK_CAPTURE(bitmapPage, letter, letterPage)->UseRealTime()->Apply(qvbench::settle);
