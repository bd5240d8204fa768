/*
 * Draws the population stability report on portrait pages through PrintFrame and the scorecard
 * helpers. kColumns describes the table in one place: each entry holds its stop, its third heading
 * line, its cell format and a pointer to the PSRData list it reads, with nullptr for the narrow
 * gap columns. printBody derives the 14 row stops from it with stopsOf, and printRow reads item i
 * of every list through those member pointers. The two caption lines use kCaptionStops instead,
 * where the totals' two 0.7 columns merge into one 1.4 stop, so the stops after it stay in place.
 */
#include "reports/decisioning/Printpsr.h"

#include <array>

#include "reports/decisioning/Scorecardframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using scorecard::Cell;
using scorecard::Stop;
namespace boxline = platform::boxline;

constexpr double kFirstStop = 0.5;
constexpr Justify C = Justify::Center;

using Column = scorecard::Column<PSRData>;
constexpr std::array<Column, 14> kColumns{{
    {{0.75, C}, "Intervals", Cell::Text, &PSRData::Vec1},
    {{0.15, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &PSRData::Vec2},
    {{0.7, C}, "Group %", Cell::TwoDecimal, &PSRData::Vec3},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &PSRData::Vec4},
    {{0.15, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &PSRData::Vec5},
    {{0.7, C}, "Group %", Cell::TwoDecimal, &PSRData::Vec6},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &PSRData::Vec7},
    {{0.15, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &PSRData::Vec8},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &PSRData::Vec9},
    {{0.15, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Standard", Cell::TwoDecimal, &PSRData::Vec10},
}};

// The first two heading lines: the totals' two columns form one stop.
constexpr std::array<Stop, 13> kCaptionStops{{
    {0.75, C},
    {0.15, C},
    {0.7, C},
    {0.7, C},
    {0.7, C},
    {0.15, C},
    {0.7, C},
    {0.7, C},
    {0.7, C},
    {0.15, C},
    {1.4, C},
    {0.15, C},
    {0.7, C},
}};

// Ten demo intervals; loadDemoData appends ">= 250" and "Totals", giving Vec1 twelve items, which
// print as eleven interval rows and the totals row, while the number lists are left untouched.
constexpr std::array<const char*, 10> kDemoIntervals{"Below 150", "150 - 169", "170 - 179", "180 - 189",
                                                     "190 - 199", "200 - 209", "210 - 219", "220 - 229",
                                                     "230 - 239", "240 - 249"};

} // namespace

PrintPSR::PrintPSR() = default;

PrintPSR::~PrintPSR() = default;

int PrintPSR::dllPrintPSRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintPSR::rfPrintPSR);
}

void PrintPSR::printPSRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintPSR::rfPrintPSR, "printPSRReport");
}

void PrintPSR::rfPrintPSR(PageWriter& w) {
    frame.print(*this, w, [&w] { scorecard::setUpPage(w); });
}

void PrintPSR::loadDemoData() {
    data.bankName = "Demo Bank";
    data.characteristic = "Total Score";
    data.startDate = "February 1, 2002";
    data.endDate = "February 28, 2002";
    data.stabilityIndex = "2.57";
    data.product = "Credit Card - Secured";
    data.Vec1.clear();
    for (const char* interval : kDemoIntervals)
        data.Vec1.add(interval);
    data.Vec1.add(">= 250");
    data.Vec1.add("Totals");
}

void PrintPSR::printHeader(bool withFooter) {
    if (withFooter) frame.printFooter("", "Printed: " + formatter.nowText(), 2);
    report->setFont(ReportFrame::kFontName, scorecard::kTitleSize);
    if (!data.bankName.empty()) scorecard::titleLine(frame, data.bankName);
    scorecard::titleLine(frame, "Population Stability Report");
    if (!data.characteristic.empty()) scorecard::titleLine(frame, data.characteristic);
    lineStep();
    if (!data.startDate.empty()) {
        scorecard::titleLine(frame, "For Applications Entering the System");
        scorecard::titleLine(frame, scorecard::periodText(data.startDate, data.endDate));
    }
    if (!data.product.empty()) scorecard::titleLine(frame, "Product: " + data.product);
    lineStep();
}

void PrintPSR::printBody() {
    const std::array<Stop, 14> stops = scorecard::stopsOf(kColumns);
    report->setFont(ReportFrame::kFontName, scorecard::kTableSize);
    scorecard::setStops(*report, kFirstStop, kCaptionStops);
    report->setBold(true);
    // Captions by index into kCaptionStops: "Accepts" at 3 and "Declines" at 7 are the middle
    // columns of their three-column groups, and "Totals" at 10 is the merged 1.4 stop over Counts
    // and Total %.
    for (const char* caption : {"", "", "", "Accepts", "", "", "", "Declines", "", "", "Totals"})
        report->tab(caption);
    report->setBold(false);
    lineStep();
    // "Score" takes stop 0, the loop writes eleven empty texts for stops 1 to 11, and "Population"
    // lands on stop 12, over the Standard column.
    report->tab("Score");
    for (int i = 2; i <= 12; ++i)
        report->tab("");
    report->tab("Population");
    lineStep();
    scorecard::setStops(*report, kFirstStop, stops, boxline::Bottom);
    for (const Column& c : kColumns)
        report->tab(c.heading);
    lineStep();
    scorecard::setStops(*report, kFirstStop, stops);
    lineStep();

    // The last interval is the totals row: a table needs one interval and the totals.
    const size_t n = data.Vec1.items.size();
    // Example: twelve Vec1 items print rows 0 to 10, each followed by two line steps, then row 11
    // bold under a top rule; one or zero items print no table and log that count.
    if (n < 2) {
        scorecard::logRowsLeftOut("PrintPSR", n, "a table needs two rows");
    } else {
        for (size_t i = 0; i + 1 < n; ++i) {
            printRow(i);
            frame.lineSteps(2);
        }
        scorecard::setStops(*report, kFirstStop, stops, boxline::Top);
        report->setBold(true);
        printRow(n - 1);
        lineStep();
        report->setBold(false);
    }
    lineStep();

    report->clearTabs();
    // Two 1.0 stops for the index line: the label, then the index, printed bold when present and
    // as "n/a" when empty.
    report->setTab(kFirstStop, Justify::Left, 1.0);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 1.0);
    report->tab("Stability Index:");
    if (data.stabilityIndex.empty()) {
        report->tab("n/a");
    } else {
        report->setBold(true);
        report->tab(data.stabilityIndex);
        report->setBold(false);
    }
    frame.endOfReport();
    lineStep();
}

// Each column's list is reached through its member pointer; itemAt gives the text of item i, which
// cellText formats, and gap columns print an empty text.
void PrintPSR::printRow(size_t i) {
    for (const Column& c : kColumns)
        report->tab(c.list ? scorecard::cellText(formatter, c.cell, ReportFrame::itemAt(data.*c.list, i))
                           : "");
}

} // namespace qv::reports
