/*
 * Draws the application status summary as one boxed table of thirteen columns. rfPrintASR sets up
 * a PageFlow whose callback prints the stamp and title, loads the data, then prints the table. The
 * flow pointer is only set during that call. tableStarted tells printHeader that a page break fell
 * inside the table, so the new page repeats the two heading rows.
 */
#include "reports/status/Printasr.h"

#include <array>
#include <string>

#include "reports/core/Pageflow.h"
#include "reports/core/Reportframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

constexpr int kColumns = 13;
constexpr double kTableLeft = 0.5;
// Thirteen columns of 0.75 inch starting at 0.5 inch span 9.75 inches and end at 10.25.
constexpr double kColumnWidth = 0.75;

constexpr std::array<const char*, kColumns> kHeading1 = {
    "Days in", "Incomplete", "Imported", "Verify", "Decline", "Approve", "Review",
    "Final",   "Close",      "Fund",     "Book",   "File",    "Total"};
// The second heading row, item for item under kHeading1. A blank leaves that cell empty.
constexpr std::array<const char*, kColumns> kHeading2 = {"System", "Apps", "Apps", "", "", "", "",
                                                         "Review", "",     "",     "", "", ""};

} // namespace

PrintASR::PrintASR() = default;

PrintASR::~PrintASR() = default;

int PrintASR::dllPrintASRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, {false}, &PrintASR::rfPrintASR);
}

void PrintASR::printASRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, {false}, &PrintASR::rfPrintASR, "printASRReport");
}

void PrintASR::rfPrintASR(PageWriter& w) {
    report = &w;
    // The bottom margin is 0 here; rows stop half an inch above the edge, clear of the stamp.
    PageFlow pages(w, [this](bool newPage) { printHeader(newPage); }, {0.5, true});
    flow = &pages;
    ReportFrame::loadData(*this);
    report->setLineHeightMethod(platform::LineHeightMethod::Font);
    report->setMarginLeft(0.25);
    report->setMarginRight(0.25);
    // Through the callback, this prints the first page's stamp and title before any table row.
    flow->header(true);
    printSummaryTable();
    newLine();
    // pages lives on this call's stack, so the pointer is cleared before it goes out of scope.
    flow = nullptr;
}

void PrintASR::newLine() {
    flow->newLine();
}

// The stamp prints on every call, whatever the flag says.
void PrintASR::printHeader(bool) {
    ReportFrame::printPageStamp(*report, "", "Printed: " + formatter.nowText());
    // Five blank lines drop the title block below the stamp.
    for (int i = 0; i < 5; ++i)
        newLine();
    report->setFont(ReportFrame::kFontName, 12);
    auto titleLine = [this](const std::string& text) {
        report->tab("");
        report->tab(text);
        newLine();
    };
    // The bank name and the date line print only when they are set; the report title always
    // prints.
    if (!data.bankName.empty()) titleLine(data.bankName);
    titleLine("Application Status Summary Report");
    if (!data.startDate.empty())
        titleLine(data.startDate == data.endDate ? data.startDate : data.startDate + " - " + data.endDate);
    newLine();
    // Set only while printSummaryTable runs, so the headings repeat only on pages the table
    // continues onto.
    if (tableStarted) printTableHeadings();
}

void PrintASR::setTableStops(int firstBox, int middleBox, int lastBox) {
    report->clearTabs();
    // Column 0 gets firstBox, column 12 lastBox and the rest middleBox. Example: column 12 starts
    // at 0.5 + 12 × 0.75 = 9.5 inches.
    for (int c = 0; c < kColumns; ++c)
        report->setTab(kTableLeft + c * kColumnWidth, Justify::Center, kColumnWidth, 0,
                       c == 0              ? firstBox
                       : c == kColumns - 1 ? lastBox
                                           : middleBox);
}

void PrintASR::printTableHeadings() {
    report->setFont(ReportFrame::kFontName, 8);
    // First heading row: every cell is ruled left and top, and the last cell also right. With the
    // second row's bottom rules, each heading cell is closed.
    setTableStops(boxline::Left | boxline::Top, boxline::Left | boxline::Top,
                  boxline::Left | boxline::Right | boxline::Top);
    report->setBold(true);
    for (const char* h : kHeading1)
        report->tab(h);
    report->setBold(false);
    newLine();
    setTableStops(boxline::Left | boxline::Right | boxline::Bottom, boxline::Left | boxline::Bottom,
                  boxline::Left | boxline::Right | boxline::Bottom);
    report->setBold(true);
    for (const char* h : kHeading2)
        report->tab(h);
    report->setBold(false);
    newLine();
}

void PrintASR::printSummaryTable() {
    printTableHeadings();
    // Set only after the headings, so a break while the headings print does not print them a
    // second time.
    tableStarted = true;
    setTableStops(boxline::All, boxline::All, boxline::All);
    const std::array<const XVector*, kColumns> lists = {
        &data.days,    &data.incomplete, &data.imported,    &data.verify, &data.decline,
        &data.approve, &data.review,     &data.finalReview, &data.close,  &data.fund,
        &data.book,    &data.file,       &data.total};
    // The row count comes from the days list alone; the other lists are read by the same index
    // through itemAt.
    const size_t n = data.days.items.size();
    // With no rows, the flow is told at once that the table has ended, as the last row would
    // otherwise do.
    if (n == 0) flow->end();
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        if (last) report->setBold(true);
        for (const XVector* list : lists)
            report->tab(ReportFrame::itemAt(*list, i));
        // end() is called before the last row's newLine, so the flow sees that line as the table's
        // final one.
        if (last) flow->end();
        newLine();
        if (last) report->setBold(false);
    }
    tableStarted = false;
}

} // namespace qv::reports
