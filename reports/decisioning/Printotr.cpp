/*
 * Draws the override tracking report on landscape pages through PrintFrame and the scorecard
 * helpers. Both print entries hand this object, the landscape orientation and rfPrintOTR to
 * ReportFrame, and rfPrintOTR gives frame.print a lambda that sets up the page. kColumns drives
 * every heading line and every data row: each entry holds its three heading texts, its cell format
 * and the item of a row's list it shows. kCaptionStops and kRowStops both hold kStops entries, so
 * one loop over kColumns writes exactly one text per stop on each line.
 */
#include "reports/decisioning/Printotr.h"

#include <array>

#include "reports/decisioning/Scorecardframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using scorecard::Cell;
using scorecard::Stop;
namespace boxline = platform::boxline;

constexpr double kFirstStop = 0.25;
// Shared length of both stop tables and kColumns; keeping them equal keeps each tab loop in step
// with the stops it set.
constexpr size_t kStops = 13;
constexpr Justify C = Justify::Center, L = Justify::Left;

// The row stops (also the second and third heading lines); the gaps take no rule.
constexpr std::array<Stop, kStops> kRowStops{{
    {2.75, L},
    {0.1, C, false},
    {0.75, C},
    {0.75, C},
    {0.75, C},
    {0.1, C, false},
    {0.75, C},
    {0.75, C},
    {0.75, C},
    {0.1, C, false},
    {0.75, C},
    {0.75, C},
    {0.75, C},
}};
// The group captions' line: "Total Overrides" gets a wider stop in the last group.
constexpr std::array<Stop, kStops> kCaptionStops{{
    {2.75, L},
    {0.1, C},
    {0.75, C},
    {0.75, C},
    {0.75, C},
    {0.1, C},
    {0.75, C},
    {0.75, C},
    {0.75, C},
    {0.1, C},
    {0.5, C},
    {1.25, C},
    {0.5, C},
}};

// One column across the three heading lines and the data rows: printBody uses one text field per
// heading line, and printRow uses cell and item.
struct Column {
    const char* caption; // first heading line, bold
    const char* line2;
    const char* line3;
    Cell cell;
    // Index handed to ReportFrame::itemAt on the row; the three gap columns use -1 and print an
    // empty text.
    int item; // item of the row's list, -1 for none
};
// Each group's caption sits on its middle column, so under centred stops it lands over the group.
// For the last group the caption stops 0.5, 1.25 and 0.5 add up to the same 2.25 as three 0.75 row
// stops, so the wider middle stop makes room for "Total Overrides" without moving the later text.
constexpr std::array<Column, kStops> kColumns{{
    {"", "", "Reason for override code", Cell::Text, 0},
    {"", "", "", Cell::Empty, -1},
    {"", "Below", "Cutoff", Cell::Whole, 1},
    {"Accepts", "Total", "", Cell::Whole, 2},
    {"", "% Below", "Cutoff Total", Cell::Percent, 3},
    {"", "", "", Cell::Empty, -1},
    {"", "Above", "Cutoff", Cell::Whole, 4},
    {"Declines", "Total", "", Cell::Whole, 5},
    {"", "% Above", "Cutoff Total", Cell::Percent, 6},
    {"", "", "", Cell::Empty, -1},
    {"", "Overrides", "", Cell::Whole, 7},
    {"Total Overrides", "Total", "", Cell::Whole, 8},
    {"", "% Overrides", "Total", Cell::Percent, 9},
}};

} // namespace

PrintOTR::PrintOTR() = default;

PrintOTR::~PrintOTR() = default;

int PrintOTR::dllPrintOTRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kLandscape, &PrintOTR::rfPrintOTR);
}

void PrintOTR::printOTRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kLandscape, &PrintOTR::rfPrintOTR, "printOTRReport");
}

void PrintOTR::rfPrintOTR(PageWriter& w) {
    frame.print(*this, w, [&w] { scorecard::setUpPage(w); });
}

void PrintOTR::loadDemoData() {
    data.bankName = "Demo Bank";
}

void PrintOTR::printHeader(bool withFooter) {
    if (withFooter)
        frame.printFooter("Page " + std::to_string(report->pageNumber()), "Printed: " + formatter.nowText(),
                          5);
    report->setFont(ReportFrame::kFontName, scorecard::kTitleSize);
    if (!data.bankName.empty()) scorecard::titleLine(frame, data.bankName);
    scorecard::titleLine(frame, "Override Tracking Report");
    if (!data.reportRegion.empty()) scorecard::titleLine(frame, "Region: " + data.reportRegion);
    if (!data.product.empty()) scorecard::titleLine(frame, "Product: " + data.product);
    // Example: start and end both "March 1" print "March 1"; different dates print "start - end".
    // The end date is printed only when there is a start date.
    if (!data.startDate.empty())
        scorecard::titleLine(frame, data.startDate == data.endDate ? data.startDate
                                                                   : data.startDate + " - " + data.endDate);
    if (!data.desc.empty()) scorecard::titleLine(frame, data.desc);
    lineStep();
}

void PrintOTR::printBody() {
    report->setFont(ReportFrame::kFontName, scorecard::kTableSize);
    scorecard::setStops(*report, kFirstStop, kCaptionStops);
    report->setBold(true);
    for (const Column& c : kColumns)
        report->tab(c.caption);
    report->setBold(false);
    frame.lineSteps(2);
    scorecard::setStops(*report, kFirstStop, kRowStops);
    for (const Column& c : kColumns)
        report->tab(c.line2);
    lineStep();
    scorecard::setStops(*report, kFirstStop, kRowStops, boxline::Bottom);
    for (const Column& c : kColumns)
        report->tab(c.line3);
    lineStep();
    scorecard::setStops(*report, kFirstStop, kRowStops);

    // The rows before the first empty one are printed; the rest stay out.
    size_t n = 0;
    // Example: rows with items, with items, empty, with items give n = 2 printed rows and leftOut
    // = 1, which goes to the log.
    while (n < OTRData::kRows && !data.rows[n].items.empty())
        ++n;
    size_t leftOut = 0;
    for (size_t r = n; r < OTRData::kRows; ++r)
        if (!data.rows[r].items.empty()) ++leftOut;
    scorecard::logRowsLeftOut("PrintOTR", leftOut, "after the first empty row");

    // With a total row, the bold total row under its top rule takes the endOfReport call that the
    // last data row would otherwise make.
    const bool total = !data.totalRow.items.empty();
    for (size_t r = 0; r < n; ++r) {
        lineStep();
        printRow(data.rows[r]);
        if (r + 1 == n && !total) frame.endOfReport();
        lineStep();
    }
    if (total) {
        scorecard::setStops(*report, kFirstStop, kRowStops, boxline::Top);
        lineStep();
        report->setBold(true);
        printRow(data.totalRow);
        frame.endOfReport();
        lineStep();
        report->setBold(false);
    }
    frame.endOfReport();
}

void PrintOTR::printRow(const XVector& row) {
    for (const Column& c : kColumns)
        report->tab(c.item < 0 ? std::string()
                               : scorecard::cellText(formatter, c.cell,
                                                     ReportFrame::itemAt(row, static_cast<size_t>(c.item))));
}

} // namespace qv::reports
