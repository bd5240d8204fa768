/*
 * Prints the older HMDA register. A single column table gives each of the eighteen columns its
 * width, its justifications and three heading texts. columnLists returns the data's lists in that
 * same order, so headings, demonstration rows and body all walk the columns by one index.
 * printHeader draws the footer, titles and headings.
 */
#include "reports/register/Printlar.h"

#include <array>

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;

// Sizes both tables and columnLists; too many entries fail to compile, while too few are filled
// with zeros and null texts.
constexpr size_t kColumns = 18;
constexpr double kFirstColumn = 0.25;

// The amount columns centre their heading but right-align their figures. line1 to line3 are the
// heading lines from top to bottom, and only line3 gets the bottom rule.
struct Column {
    double width;
    Justify heading, row;
    const char* line1;
    const char* line2;
    const char* line3;
};

constexpr Justify C = Justify::Center, L = Justify::Left, R = Justify::Right;
constexpr std::array<Column, kColumns> kColumnTable{{
    {0.5, C, C, "", "", "App ID#"},
    {0.5, C, C, "", "App Rcvd", "Date"},
    {0.5, C, C, "", "Loan", "Type"},
    {0.6, L, L, "", "", "Purpose"},
    {0.6, C, C, "", "Owner", "Occupied"},
    {0.6, C, R, "", "Loan Amount", "(000)"},
    {0.6, C, C, "", "Action", "Taken"},
    {0.6, C, C, "Date", "Action", "Taken"},
    {0.5, C, C, "", "MSA", "Code"},
    {0.4, C, C, "", "State", "Code"},
    {0.4, C, C, "", "County", "Code"},
    {0.7, C, C, "Census", "Tract", "Number"},
    {0.8, L, L, "", "Race", "Applicant"},
    {0.8, L, L, "", "Race Co-", "Applicant"},
    {0.5, L, L, "", "Sex", "Applicant"},
    {0.5, L, L, "", "Sex Co-", "Applicant"},
    {0.7, C, R, "Gross Annual", "income used", "to qualify"},
    {0.6, L, L, "", "Purchased", "by"},
}};

// The three demonstration rows, one array per column in the order of the table.
constexpr std::array<std::array<const char*, 3>, kColumns> kDemoRows{{
    {"234", "435", "443"},
    {"01/23/2001", "02/15/2001", "03/24/2001"},
    {"FHA", "FHA", "Conv"},
    {"Purchase", "Refinance", "Cash Out"},
    {"Yes", "Yes", "Yes"},
    {"56", "102", "89"},
    {"Approved", "Withdrawn", "Closed"},
    {"02/10/2001", "02/28/2001", "05/09/2001"},
    {"5632", "6736", "213"},
    {"32", "32", "32"},
    {"231", "234", "423"},
    {"12345", "54321", "12346"},
    {"White", "Black", "White"},
    {"Hispanic", "Asian", "White"},
    {"Male", "Female", "Female"},
    {"Female", "Male", "Male"},
    {"45000", "67000", "64000"},
    {"FNMA", "FHLMC", "S&L"},
}};

// Must list the members in kColumnTable's order; the pointers live only as long as d.
std::array<XVector*, kColumns> columnLists(LARData& d) {
    return {&d.appID,       &d.appRcvDt,      &d.loanType, &d.purpose,   &d.ownerOcc,   &d.loanAmt,
            &d.actionTaken, &d.dtActionTaken, &d.msaCode,  &d.stateCode, &d.countyCode, &d.censusTNum,
            &d.raceApp,     &d.raceCoApp,     &d.sexApp,   &d.sexCoApp,  &d.gaIncome,   &d.purchasedBy};
}

} // namespace

PrintLAR::PrintLAR() = default;

PrintLAR::~PrintLAR() = default;

int PrintLAR::dllPrintLARReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kLandscape, &PrintLAR::rfPrintLAR);
}

void PrintLAR::printLARReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kLandscape, &PrintLAR::rfPrintLAR, "printLARReport");
}

void PrintLAR::rfPrintLAR(PageWriter& w) {
    frame.print(*this, w, [&w] { w.setLinesPerInch(10); });
}

void PrintLAR::loadDemoData() {
    data.bankName = "Demo Bank";
    const std::array<XVector*, kColumns> lists = columnLists(data);
    for (size_t c = 0; c < kColumns; ++c)
        for (const char* item : kDemoRows[c])
            lists[c]->add(item);
}

void PrintLAR::printHeader(bool withFooter) {
    if (withFooter) {
        frame.printFooter("Page " + std::to_string(report->pageNumber()), "Printed: " + formatter.nowText(),
                          8);
    }
    frame.printBankAndTitle(data.bankName, request->getTitle());
    frame.lineSteps(3);

    report->setFont(ReportFrame::kFontName, 7);
    // The first two heading lines print without box lines; the third gets a bottom rule under
    // every column.
    setColumnStops(false, 0);
    report->setBold(true);
    for (const Column& c : kColumnTable)
        report->tab(c.line1);
    lineStep();
    for (const Column& c : kColumnTable)
        report->tab(c.line2);
    lineStep();
    setColumnStops(false, platform::boxline::Bottom);
    for (const Column& c : kColumnTable)
        report->tab(c.line3);
    lineStep();
    report->setBold(false);
    // The row stops are restored because a page break mid-body prints this header, and the next
    // row must find the row justification.
    setColumnStops(true, 0);
}

void PrintLAR::setColumnStops(bool rows, int boxLines) {
    report->clearTabs();
    double pos = kFirstColumn;
    for (const Column& c : kColumnTable) {
        report->setTab(pos, rows ? c.row : c.heading, c.width, 0, boxLines);
        // Each later stop starts where the previous one ends: the second at 0.75, the third at
        // 1.25.
        pos = PageWriter::TabAfterPrevious;
    }
}

void PrintLAR::printBody() {
    report->setFont(ReportFrame::kFontName, 7);
    setColumnStops(true, 0);
    const std::array<XVector*, kColumns> lists = columnLists(data);
    const size_t n = data.appID.items.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t c = 0; c < kColumns; ++c) {
            std::string text = cellText(*lists[c], i);
            // Columns are told apart by their list's address. The trailing spaces keep
            // right-aligned amounts off the column edge: three for loanAmt and five for gaIncome.
            if (lists[c] == &data.ownerOcc)
                text = formatter.yesNo(text);
            else if (lists[c] == &data.loanAmt)
                text = "$ " + formatter.wholeAmountText(text) + "   ";
            else if (lists[c] == &data.gaIncome)
                text = "$ " + formatter.wholeAmountText(text) + "     ";
            report->tab(text);
        }
        // The line steps after the last row would carry only a header onto a new page.
        if (i + 1 == n) frame.endOfReport();
        lineStep();
    }
    // With no rows the loop never ends the report, so this call does; then neither this step nor
    // the one frame.print adds starts a page.
    frame.endOfReport();
    lineStep();
}

} // namespace qv::reports
