/*
 * Prints the loan committee minutes on landscape LETTER. rfPrintLoanMin loads the data, sorts it
 * when a sort key and rows are present, and splits the rows into runs of the same underwriter. It
 * then lists them with a fresh page per run, followed by one summary page of the runs. The mode
 * given to a print entry picks, through printsIn, which kColumns entries appear in headings and
 * rows. `summaryPage` and `current` decide what printHeader and printFooter draw, so each is set
 * before the header that depends on it.
 */
#include "reports/decisioning/Printloanmin.h"

#include <array>

#include "reports/core/Reportframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using Cell = PrintLoanMin::Cell;

constexpr ReportFrame::PageSetup kPage{true, "LETTER", platform::Orientation::Landscape};

// A mode is one bit: mode(1) | mode(2) is 2 | 4 = 6. kAll (0) marks columns printed in every mode.
constexpr int kAll = 0;
constexpr int mode(int m) {
    return 1 << m;
}

// line1 and line2 are the two heading lines; a null line1 takes "Approval" or "Denial" from the
// mode in printHeader.
struct Column {
    Justify justify;
    double width;
    int modes; // kAll, or the modes that print the column
    const char* line1;
    const char* line2;
    Cell cell;
};

constexpr Justify C = Justify::Center, L = Justify::Left, R = Justify::Right;
// Two columns read Cell::Date: the approval or denial date for modes 1 and 2, and the status date
// for modes 3 and 4.
constexpr std::array<Column, 13> kColumns{{
    {L, 0.55, kAll, "", "App ID", Cell::AppId},
    {L, 1.75, kAll, "Primary Borrower", "Last Name", Cell::LName},
    {L, 1.0, kAll, "", "First Name", Cell::FName},
    {L, 0.55, kAll, "", "Branch", Cell::Branch},
    {L, 1.75, kAll, "", "Product Type", Cell::ProductType},
    {C, 0.8, mode(1) | mode(2), nullptr, "Date", Cell::Date}, // "Approval" or "Denial"
    {R, 0.1, kAll, "", "", Cell::Dollar},
    {R, 0.65, kAll, "Loan", "Amount", Cell::Amount},
    {R, 0.65, mode(1), "Interest", "Rate", Cell::Rate},
    {R, 1.5, mode(1), "", "Purpose Code", Cell::Purpose},
    {R, 0.65, mode(1), "Collateral", "Code", Cell::Collateral},
    {C, 0.8, mode(3) | mode(4), "Status", "Date", Cell::Date},
    {L, 2.2, mode(3) | mode(4), "Current", "Status", Cell::Status},
}};

// Columns marked for some modes print only in those; a mode outside 1 to 4 prints the
// columns of every mode alone.
bool printsIn(const Column& c, int reportMode) {
    // In mode 3 the Rate column, marked mode(1) = 2, fails 2 & 8 and is skipped, while Status,
    // marked 8 | 16, passes.
    return c.modes == kAll || (reportMode >= 1 && reportMode <= 4 && (c.modes & mode(reportMode)));
}

// The demonstration rows have no underwriter list, so they form a single run with the empty
// underwriter.
struct DemoRow {
    const char *appId, *lName, *fName, *branch, *productType, *amt, *date, *status;
};
constexpr DemoRow kDemoRows[] = {
    {"23", "Anderson", "Alice", "54", "Credit card", "10000.00", "23-Apr-01", "Review"},
    {"343", "Brooks", "Brian", "55", "Credit card", "5000.00", "2-Apr-01", "Data entry"},
    {"545", "Carver", "Clara", "55", "Auto", "23000.00", "6-Apr-01", "Underwriting"},
    {"767", "Dalton", "Derek", "55", "Personal", "7500.00", "30-Apr-01", "Credit Report"},
    {"232", "Ellison", "Emma", "58", "Home Equity", "45000.00", "23-Apr-01", "Review"},
};

} // namespace

PrintLoanMin::PrintLoanMin() = default;

PrintLoanMin::~PrintLoanMin() = default;

int PrintLoanMin::dllPrintLoanMinReport(RepRequest* req, int m, char* buffer) {
    reportMode = m;
    return ReportFrame::printToBuffer(*this, req, buffer, kPage, &PrintLoanMin::rfPrintLoanMin);
}

void PrintLoanMin::printLoanMinReport(RepRequest* req, int m) {
    reportMode = m;
    ReportFrame::printToFile(*this, req, kPage, &PrintLoanMin::rfPrintLoanMin, "printLoanMinReport");
}

void PrintLoanMin::rfPrintLoanMin(PageWriter& w) {
    report = &w;
    // The frame gets printHeader before the data loads, for the page breaks it makes itself; the
    // breaks made in this class call printHeader directly after newPage.
    frame.begin(w, [this] { printHeader(); });
    ReportFrame::loadData(*this);
    if (!data.sortBy.empty() && !data.branch.items.empty()) sortRows();
    // Runs are computed after sorting because they group consecutive rows in printed order.
    computeUnderwriterTotals();
    summaryPage = false;
    printHeader();
    printList();
    w.newPage();
    // Set before printHeader so the summary page gets the plain stamp and the summary headings.
    summaryPage = true;
    printHeader();
    printSummary();
}

// sortBy "Product" matches no name in sortColumnOf, so the demonstration rows are compared column
// by column from the first.
void PrintLoanMin::setDemoData() {
    reportMode = 1;
    data.bankName = "Demo Bank";
    data.startDate = "06/13/2010";
    data.endDate = "06/13/2011";
    data.sortBy = "Product";
    data.reportRegion.clear();
    data.product.clear();
    for (const DemoRow& r : kDemoRows) {
        data.appId.add(r.appId);
        data.lName.add(r.lName);
        data.fName.add(r.fName);
        data.branch.add(r.branch);
        data.productType.add(r.productType);
        data.amt.add(r.amt);
        data.date.add(r.date);
        data.status.add(r.status);
    }
}

double PrintLoanMin::amountOf(const std::string& text) const {
    return formatter.amountValue(text);
}

// Only neighbouring rows merge. Underwriters A, A, B, A give three runs of 2, 1 and 1 rows, and
// the summary lists A twice.
void PrintLoanMin::computeUnderwriterTotals() {
    runs.clear();
    for (size_t r = 0; r < data.branch.items.size(); ++r) {
        const std::string underwriter = ReportFrame::itemAt(data.undrWriter, r);
        if (runs.empty() || runs.back().underwriter != underwriter) runs.push_back({underwriter, 0, 0});
        ++runs.back().count;
        runs.back().amount += amountOf(ReportFrame::itemAt(data.amt, r));
    }
    groupIndex = 0;
    // `current` starts at the first run, or at an empty run when there are no rows.
    current = runs.empty() ? Run{} : runs.front();
}

void PrintLoanMin::printFooter() {
    const std::string pageCell = "Page " + std::to_string(report->pageNumber());
    const std::string printedCell = "Printed: " + formatter.nowText();
    if (summaryPage) {
        ReportFrame::printPageStamp(*report, pageCell, printedCell, "", leftPos);
        return;
    }
    // A run with no underwriter, one row and 500 gives "1 app, $" followed by the formatted 500; a
    // named run starts with its name and a comma.
    std::string centre = current.underwriter;
    if (!centre.empty()) centre += ", ";
    centre += std::to_string(current.count) + " app" + (current.count == 1 ? "" : "s") + ", $" +
              formatter.formatAmount(current.amount);
    // The stamp sets the stops and draws the page cell; the bold centre and the right cell
    // follow it so the line is drawn, and read by text extraction, left to right.
    ReportFrame::printPageStamp(*report, pageCell, "", "", leftPos);
    // This moves back onto the footer line, a quarter inch above the page bottom, and the empty
    // tab passes over the page cell's stop.
    report->gotoXY(leftPos, report->pageHeight() - 0.25);
    report->tab("");
    report->setBold(true);
    report->tab(centre);
    report->setBold(false);
    report->tab(printedCell);
    report->home();
}

// Skipped columns set no stop, and each later stop follows the previous one, so the printed
// columns close up without gaps.
void PrintLoanMin::setColumnStops(int boxLines) {
    report->clearTabs();
    double pos = leftPos;
    for (const Column& c : kColumns) {
        if (!printsIn(c, reportMode)) continue;
        report->setTab(pos, c.justify, c.width, 0, boxLines);
        pos = PageWriter::TabAfterPrevious;
    }
}

// The first 3.2-inch stop is an indent without box lines, so a bottom line runs only under the
// four summary columns.
void PrintLoanMin::setSummaryStops(int boxLines) {
    report->clearTabs();
    report->setTab(leftPos, Justify::Left, 3.2);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 2.0, 0, boxLines);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Right, 0.7, 0, boxLines);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Right, 0.6, 0, boxLines);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Right, 0.8, 0, boxLines);
}

void PrintLoanMin::printHeader() {
    printFooter();
    frame.lineSteps(2);
    report->setFont(ReportFrame::kFontName, 14);
    report->setBold(true);
    frame.printCentred(data.bankName);
    newLine();
    report->setFont(ReportFrame::kFontName, 10);
    newLine();
    report->setFont(ReportFrame::kFontName, 14);
    report->setBold(true);
    frame.printCentred(request->getTitle());
    report->setBold(false);
    newLine();
    if (!data.startDate.empty()) {
        report->setFont(ReportFrame::kFontName, 12);
        newLine();
        report->setBold(true);
        // The period gets "Summary of " only on the summary page.
        std::string dates = summaryPage ? "Summary of " : "";
        dates += data.startDate;
        if (!data.endDate.empty()) dates += " - " + data.endDate;
        frame.printCentred(dates);
        report->setBold(false);
        newLine();
    }
    if (summaryPage) {
        frame.lineSteps(2);
        report->setFont(ReportFrame::kFontName, 10);
        setSummaryStops(platform::boxline::Bottom);
        report->setBold(true);
        for (const char* heading : {"", "Underwriter", "Apps", "", "Loan Total"})
            report->tab(heading);
        report->setBold(false);
        newLine();
        setSummaryStops(0);
        newLine();
        return;
    }
    report->setFont(ReportFrame::kFontName, 10);
    setColumnStops(0);
    newLine();
    report->setBold(true);
    for (const Column& c : kColumns)
        if (printsIn(c, reportMode))
            report->tab(c.line1 ? c.line1 : (reportMode == 1 ? "Approval" : "Denial"));
    report->setBold(false);
    newLine();
    // The second heading line is drawn with a line under each stop; the rows then use plain stops.
    setColumnStops(platform::boxline::Bottom);
    report->setBold(true);
    for (const Column& c : kColumns)
        if (printsIn(c, reportMode)) report->tab(c.line2);
    report->setBold(false);
    newLine();
    setColumnStops(0);
    newLine();
}

// Maps a column's cell kind to its text for one row. The amount is read to a number and formatted
// again, and the rate gets "%" even when it is empty.
std::string PrintLoanMin::rowCell(Cell cell, size_t row) const {
    const auto item = [row](const XVector& list) { return ReportFrame::itemAt(list, row); };
    switch (cell) {
    case Cell::AppId:
        return item(data.appId);
    case Cell::LName:
        return item(data.lName);
    case Cell::FName:
        return item(data.fName);
    case Cell::Branch:
        return item(data.branch);
    case Cell::ProductType:
        return item(data.productType);
    case Cell::Date:
        return item(data.date);
    case Cell::Dollar:
        return "$";
    case Cell::Amount:
        return formatter.formatAmount(amountOf(item(data.amt)));
    case Cell::Rate:
        return item(data.intRate) + "%";
    case Cell::Purpose:
        return item(data.loanPurpose);
    case Cell::Collateral:
        return item(data.prmClCode);
    case Cell::Status:
        return item(data.status);
    }
    return {};
}

void PrintLoanMin::printList() {
    const size_t n = data.branch.items.size();
    const auto underwriterOf = [this](size_t r) { return ReportFrame::itemAt(data.undrWriter, r); };
    for (size_t r = 0; r < n; ++r) {
        // A new underwriter moves to the next run only while one remains, so groupIndex stays
        // inside runs. The new page then shows the next run in its footer.
        if (underwriterOf(r) != current.underwriter && groupIndex + 1 < runs.size()) {
            current = runs[++groupIndex];
            report->newPage();
            printHeader();
        }
        for (const Column& c : kColumns)
            if (printsIn(c, reportMode)) report->tab(rowCell(c.cell, r));
        // A run's last row is followed by its own page break (or the summary page): a
        // line step there must not start a page of headings alone.
        if (r + 1 == n || underwriterOf(r + 1) != current.underwriter)
            report->newLine();
        else
            newLine();
    }
    report->newLine();
}

// The totals add each run's count and amount, so they cover every listed row.
void PrintLoanMin::printSummary() {
    int totalCount = 0;
    double totalAmount = 0;
    for (const Run& run : runs) {
        for (const std::string& cell : {std::string(), run.underwriter, std::to_string(run.count),
                                        std::string("$"), formatter.formatAmount(run.amount)})
            report->tab(cell);
        totalCount += run.count;
        totalAmount += run.amount;
        newLine();
    }
    newLine();
    report->setBold(true);
    for (const std::string& cell : {std::string(), std::string("TOTAL:"), std::to_string(totalCount),
                                    std::string("$"), formatter.formatAmount(totalAmount)})
        report->tab(cell);
    report->setBold(false);
    // The report ends before the last line step, so that step opens no page.
    frame.endOfReport();
    newLine();
}

} // namespace qv::reports
