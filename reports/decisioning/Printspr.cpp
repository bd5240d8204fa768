/*
 * Draws the source performance report on landscape pages through PrintFrame and the scorecard
 * helpers. The twelve table columns are SPRData's Vec1 to Vec12, gathered in stop order by
 * columns(); items 0 and 1 of those lists form the two heading lines, and each later item index is
 * one table row. rowKind maps a row index to its boldness and cell format, which printBody applies
 * to every column except the label column.
 */
#include "reports/decisioning/Printspr.h"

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
constexpr size_t kStops = 12;
constexpr Justify L = Justify::Left, R = Justify::Right;

// One left-justified 1.5 label column, then eleven right-justified number columns.
constexpr std::array<Stop, kStops> kStopTable{{
    {1.5, L},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.8, R},
    {0.9, R},
}};

// The first total row: a blank line and a rule above it; the rows from the next one on
// keep its stops without rules.
constexpr size_t kFirstTotalRow = 18;

// How row i prints: the four groups of four rows from row 2, then the total rows.
struct RowKind {
    bool bold;
    Cell cell;
};
// Expects i >= 2, as printBody calls it. Example: (i - 2) % 4 makes row 6 a bold text group row
// and rows 7, 8 and 9 its count, amount and two-decimal rows; row 18 = 2 + 4 * 4 is the bold count
// total, 19 the bold amount total, and every row from 20 on is bold text.
RowKind rowKind(size_t i) {
    if (i < kFirstTotalRow) {
        switch ((i - 2) % 4) {
        case 0:
            return {true, Cell::Text};
        case 1:
            return {false, Cell::Whole};
        case 2:
            return {false, Cell::Dollars};
        default:
            return {false, Cell::TwoDecimal};
        }
    }
    if (i == kFirstTotalRow) return {true, Cell::Whole};
    if (i == kFirstTotalRow + 1) return {true, Cell::Dollars};
    return {true, Cell::Text};
}

std::array<const XVector*, kStops> columns(const SPRData& d) {
    return {&d.Vec1, &d.Vec2, &d.Vec3, &d.Vec4,  &d.Vec5,  &d.Vec6,
            &d.Vec7, &d.Vec8, &d.Vec9, &d.Vec10, &d.Vec11, &d.Vec12};
}

} // namespace

PrintSPR::PrintSPR() = default;

PrintSPR::~PrintSPR() = default;

int PrintSPR::dllPrintSPRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kLandscape, &PrintSPR::rfPrintSPR);
}

void PrintSPR::printSPRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kLandscape, &PrintSPR::rfPrintSPR, "printSPRReport");
}

void PrintSPR::rfPrintSPR(PageWriter& w) {
    frame.print(*this, w, [&w] { scorecard::setUpPage(w); });
}

void PrintSPR::loadDemoData() {
    data.bankName = "Demo Bank";
    data.startDate = "February 1, 2002";
    data.endDate = "February 28, 2002";
    data.title.clear();
}

void PrintSPR::printHeader(bool withFooter) {
    if (withFooter) frame.printFooter("", "Printed: " + formatter.nowText(), 5);
    report->setFont(ReportFrame::kFontName, scorecard::kTitleSize);
    if (!data.bankName.empty()) {
        frame.printCentred(data.bankName);
        frame.lineSteps(2);
    }
    scorecard::titleLine(frame, "Source Performance Report");
    if (!data.title.empty()) scorecard::titleLine(frame, data.title);
    if (!data.startDate.empty()) {
        lineStep();
        scorecard::titleLine(frame, "For Applications Entering the System");
        scorecard::titleLine(frame, scorecard::periodText(data.startDate, data.endDate));
    }
    lineStep();
}

void PrintSPR::printBody() {
    const std::array<const XVector*, kStops> lists = columns(data);
    report->setFont(ReportFrame::kFontName, scorecard::kTableSize);
    scorecard::setStops(*report, kFirstStop, kStopTable);
    const size_t n = data.Vec1.items.size();

    report->setBold(true);
    // The first heading line holds only item 0 of Vec1 and Vec2; the second line writes item 1 of
    // every list above a bottom rule.
    report->tab(ReportFrame::itemAt(data.Vec1, 0));
    report->tab(ReportFrame::itemAt(data.Vec2, 0));
    lineStep();
    scorecard::setStops(*report, kFirstStop, kStopTable, boxline::Bottom);
    for (const XVector* list : lists)
        report->tab(ReportFrame::itemAt(*list, 1));
    lineStep();
    report->setBold(false);
    scorecard::setStops(*report, kFirstStop, kStopTable);

    for (size_t i = 2; i < n; ++i) {
        // Only row 18 takes the top rule; row 19 restores the plain stops for the rows after it.
        if (i == kFirstTotalRow) scorecard::setStops(*report, kFirstStop, kStopTable, boxline::Top);
        if (i == kFirstTotalRow + 1) scorecard::setStops(*report, kFirstStop, kStopTable);
        const RowKind kind = rowKind(i);
        report->setBold(kind.bold);
        // A blank line goes before each bold group row and before the first total row, but not
        // before the later totals.
        if (kind.bold && i <= kFirstTotalRow) lineStep();
        // Non-bold rows indent their label three spaces under their bold group row; the label
        // column is printed without cell formatting.
        report->tab((kind.bold ? "" : "   ") + ReportFrame::itemAt(data.Vec1, i));
        for (size_t c = 1; c < kStops; ++c)
            report->tab(scorecard::cellText(formatter, kind.cell, ReportFrame::itemAt(*lists[c], i)));
        if (i + 1 == n) frame.endOfReport();
        lineStep();
    }
    report->setBold(false);
    frame.endOfReport();
}

} // namespace qv::reports
