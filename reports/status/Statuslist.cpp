/*
 * Lays out the status lists for both data classes instantiated at the end of the file. print fills
 * the branch and product-type maps, then the PageFlow draws the page header, one line per
 * application from the columns' cell functions, and the two totals tables. printHeader serves
 * every page: while printTotals draws a table it raises that table's flag, so a break inside the
 * table repeats its headings instead of the title block. Each Totals binds by reference to the
 * data's lists and maps and to one of the two public flags.
 */
#include "reports/status/Statuslist.h"

#include "reports/core/Appstatusdata.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"
#include "reports/status/Aswsdata.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

// Printed under the detail lines only in report mode 1.
constexpr const char* kInProcessNote = "^ Status not to include Approved, Funded, Booked, Archived or Denied";

struct DemoRow {
    const char *branch, *productType, *appId, *lName, *fName, *amt, *date, *status;
};
constexpr DemoRow kDemoRows[] = {
    {"54", "Credit card", "23", "Holloway", "Jean", "10000.00", "23-Apr-01", "Review"},
    {"55", "Credit card", "343", "Marsh", "Peter", "5000.00", "2-Apr-01", "Data entry"},
    {"55", "Auto", "545", "Quill", "Anna", "23000.00", "6-Apr-01", "Underwriting"},
    {"55", "Personal", "767", "Bexley", "Tom", "7500.00", "30-Apr-01", "Credit Report"},
    {"58", "Home Equity", "232", "Ferrand", "Lucy", "45000.00", "23-Apr-01", "Review"},
};

} // namespace

// The two Totals bind to lists and maps of the data object and to this object's flags, so the data
// must outlive the list; flow is declared last, so it is built after them.
template <class Data>
StatusList<Data>::StatusList(PageWriter& report, const RepRequest& request, const RepUtil& formatter,
                             Data& data, int reportMode, std::vector<Column> columns, std::string sortText)
    : report(report), request(request), formatter(formatter), data(data), reportMode(reportMode),
      columns(std::move(columns)), sortText(std::move(sortText)),
      branchTotals{
          data.branch, data.branchCounts, data.branchDollars, printingBranchTotals, "Branch", "branch",
          1.0,         Justify::Center},
      productTypeTotals{data.productType,
                        data.productCounts,
                        data.productDollars,
                        printingProductTypeTotals,
                        "Product Type",
                        "productType",
                        1.75,
                        Justify::Left},
      flow(report, [this](bool newPage) { printHeader(newPage); }, {}) {}

template <class Data>
typename StatusList<Data>::Column StatusList<Data>::itemColumn(double width, Justify justify,
                                                               std::string head1, std::string head2,
                                                               const XVector& list) {
    // The cell holds a reference to list, so the list must stay alive while the columns are used;
    // lines past its end show an empty cell, because itemAt gives the empty text there.
    return {width, justify, std::move(head1), std::move(head2),
            [&list](size_t i) { return ReportFrame::itemAt(list, i); }};
}

template <class Data> typename StatusList<Data>::Column StatusList<Data>::dollarSignColumn() {
    return {0.1, Justify::Right, "", "", [](size_t) { return std::string("$"); }};
}

template <class Data>
typename StatusList<Data>::Column StatusList<Data>::amountColumn(double width, const RepUtil& formatter,
                                                                 const XVector& list) {
    return {width, Justify::Right, "", "Loan Amt",
            [&formatter, &list](size_t i) { return formatter.amountText(ReportFrame::itemAt(list, i)); }};
}

template <class Data> std::pair<std::string, std::string> StatusList<Data>::actionHeadings(int reportMode) {
    // Modes 0 to 4 line up with the numbers of the status report rows, PrintNewApps through
    // PrintLoansDenied; any other mode gets "Action" / "Taken".
    switch (reportMode) {
    case 0:
        return {"", "App Date"};
    case 1:
        return {"Processing", "Date"};
    case 2:
        return {"Approval", "Date"};
    case 3:
        return {"Booking", "Date"};
    case 4:
        return {"Denial", "Date"};
    default:
        return {"Action", "Taken"};
    }
}

// Each row adds one item to all eight lists, so their lengths stay equal and addTotals accepts
// them.
template <class Data> void StatusList<Data>::fillDemoData(Data& data) {
    data.bankName = "Demo Bank";
    data.startDate = "11/19/2002";
    data.endDate = "11/19/2003";
    data.sortBy = "Product";
    data.reportRegion = "All Regions";
    data.product = "Credit Card - Secured";
    for (const DemoRow& row : kDemoRows) {
        data.branch.add(row.branch);
        data.productType.add(row.productType);
        data.appId.add(row.appId);
        data.lName.add(row.lName);
        data.fName.add(row.fName);
        data.amt.add(row.amt);
        data.date.add(row.date);
        data.status.add(row.status);
    }
}

template <class Data> void StatusList<Data>::print() {
    // The maps are filled first: whether a table follows decides which line is the
    // report's last.
    addBranchTotals();
    addProductTypeTotals();
    // A table prints only when its count map is not empty, so the last flags below go to whichever
    // part really prints last; with no table the detail lines are last.
    const bool productTypeTable = !productTypeTotals.counts.empty();
    const bool anyTable = productTypeTable || !branchTotals.counts.empty();
    flow.header(true);
    printDetailLines(!anyTable);
    newLine();
    newLine();
    printBranchTotals(!productTypeTable);
    newLine();
    newLine();
    printProductTypeTotals();
}

// The first cell starts at the left stop and each next one right after the previous, so the
// columns' widths alone set the grid; boxLines applies to every cell.
template <class Data> void StatusList<Data>::setColumnGrid(int boxLines) {
    report.clearTabs();
    bool first = true;
    for (const Column& c : columns) {
        report.setTab(first ? ReportFrame::kTabLeft : PageWriter::TabAfterPrevious, c.justify, c.width, 0,
                      boxLines);
        first = false;
    }
}

template <class Data> void StatusList<Data>::printHeader(bool newPage) {
    if (newPage) {
        ReportFrame::printPageStamp(report, "Page " + std::to_string(report.pageNumber()),
                                    "Printed: " + formatter.nowText());
        newLine();
        newLine();
    }
    // A break inside a totals table draws that table's headings here in place of the title block.
    Totals* totals = printingBranchTotals        ? &branchTotals
                     : printingProductTypeTotals ? &productTypeTotals
                                                 : nullptr;
    if (totals) {
        printTotalsHeadings(*totals);
    } else {
        // Title block, centred in the stamp's middle cell.
        report.setFont(ReportFrame::kFontName, 14);
        report.setBold(true);
        // The empty tab skips the stamp's left cell.
        report.tab("");
        report.tab(data.bankName);
        newLine();
        report.setFont(ReportFrame::kFontName, 10);
        newLine();
        // With the demo data and a request title T this gives "Credit Card - Secured - T - All
        // Regions - By Product"; each empty part drops out with its separator.
        std::string title = data.product.empty() ? std::string() : data.product + " - ";
        title += request.getTitle();
        if (!data.reportRegion.empty()) title += " - " + data.reportRegion;
        if (!sortText.empty()) title += " - By " + sortText;
        report.setFont(ReportFrame::kFontName, 14);
        report.setBold(true);
        report.tab("");
        report.tab(title);
        report.setBold(false);
        newLine();
        if (!data.startDate.empty()) {
            report.setFont(ReportFrame::kFontName, 12);
            newLine();
            report.setBold(true);
            report.tab("");
            report.tab(data.endDate.empty() ? data.startDate : data.startDate + " - " + data.endDate);
            report.setBold(false);
            newLine();
        }

        report.setFont(ReportFrame::kFontName, 10);
        setColumnGrid(0);
        newLine();
        report.setBold(true);
        for (const Column& c : columns)
            report.tab(c.head1);
        report.setBold(false);
        newLine();
        // The second heading row is underlined by the bottom box lines; the plain grid then
        // returns for the detail lines.
        setColumnGrid(boxline::Bottom);
        report.setBold(true);
        for (const Column& c : columns)
            report.tab(c.head2);
        report.setBold(false);
        newLine();
        setColumnGrid(0);
        newLine();
    }
}

template <class Data> void StatusList<Data>::printDetailLines(bool last) {
    // The branch list sets the line count: cells of shorter lists stay empty, extra items of
    // longer lists are not shown.
    const size_t n = data.branch.items.size();
    // The loop below makes no end call when there are no lines, so the end is marked here.
    if (last && n == 0 && reportMode != 1) flow.end();
    for (size_t i = 0; i < n; ++i) {
        for (const Column& c : columns)
            report.tab(c.cell(i));
        flow.printed();
        // The end is marked on the last application line unless mode 1 still adds its note.
        if (last && i + 1 == n && reportMode != 1) flow.end();
        newLine();
    }
    if (reportMode == 1) {
        newLine();
        // Set after the blank line: a page break there brings back the detail grid,
        // whose first cell would cut the note.
        report.clearTabs();
        report.setTab(ReportFrame::kTabLeft, Justify::Left, 10.0);
        report.tab(kInProcessNote);
        flow.printed();
        if (last) flow.end();
        newLine();
    }
    newLine();
}

// On a length mismatch the maps stay empty, so printTotals skips the table.
template <class Data> void StatusList<Data>::addTotals(Totals& t) {
    t.counts.clear();
    t.dollars.clear();
    const size_t n = t.keys.items.size();
    if (n != data.amt.items.size()) {
        logDataNotice(std::string("Totals by ") + t.keyName + " left out: " + std::to_string(n) + " " +
                      t.keyName + " items, " + std::to_string(data.amt.items.size()) + " amt items");
        return;
    }
    // std::map orders keys as text, so "100" would come before "54". The demo branches give 54: 1,
    // 55: 3 (35,500.00) and 58: 1 (45,000.00).
    for (size_t i = 0; i < n; ++i)
        ++t.counts[t.keys.items[i]];
    for (size_t i = 0; i < n; ++i)
        t.dollars[t.keys.items[i]] += formatter.amountValue(data.amt.items[i]);
}

template <class Data> void StatusList<Data>::setTotalsRowGrid(const Totals& t, int boxLines) {
    report.clearTabs();
    report.setTab(ReportFrame::kTabLeft, t.keyJustify, t.keyWidth, 0, boxLines);
    report.setTab(PageWriter::TabAfterPrevious, Justify::Right, 0.45, 0, boxLines);
    report.setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.3, 0, boxLines);
    report.setTab(PageWriter::TabAfterPrevious, Justify::Right, 1.0, 0, boxLines);
}

template <class Data> void StatusList<Data>::printTotalsHeadings(const Totals& t) {
    report.setFont(ReportFrame::kFontName, 10);
    report.clearTabs();
    report.setTab(ReportFrame::kTabLeft, Justify::Center, t.keyWidth, 0, boxline::All);
    // The Number cell is 0.75 in wide, the count cell (0.45) plus the spacer cell (0.3) of the row
    // grid, so the heading sits over both.
    report.setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.75, 0, boxline::All);
    report.setTab(PageWriter::TabAfterPrevious, Justify::Right, 1.0, 0, boxline::All);
    report.tab(t.heading);
    report.tab("Number");
    report.tab("Dollars ");
    newLine();
    setTotalsRowGrid(t, 0);
}

template <class Data> void StatusList<Data>::printTotals(Totals& t, bool last) {
    if (t.counts.empty()) return;
    // Raised before the room check, so any header drawn from here on shows this table's headings.
    t.printing = true;
    // Asks for room for one line per key plus three (three branches: 6 lines); when
    // breakUnlessRoom returns false, the headings are drawn on the current page.
    if (!flow.breakUnlessRoom(static_cast<double>(t.counts.size() + 3))) flow.header(false);
    long long countSum = 0;
    double dollarSum = 0;
    for (const auto& [key, count] : t.counts) {
        const double dollars = t.dollars[key];
        report.tab(key);
        report.tab(std::to_string(count));
        report.tab("");
        report.tab(ReportFrame::dollarsText(formatter, dollars));
        flow.printed();
        newLine();
        countSum += count;
        dollarSum += dollars;
    }
    setTotalsRowGrid(t, boxline::Top);
    report.setBold(true);
    report.tab("Total");
    report.tab(std::to_string(countSum));
    report.tab("");
    report.tab(ReportFrame::dollarsText(formatter, dollarSum));
    if (last) flow.end();
    newLine();
    report.setBold(false);
    t.printing = false;
}

// The member definitions live in this file, so only these two data classes can be used.
template class StatusList<AppStatusData>;
template class StatusList<ASwSData>;

} // namespace qv::reports
