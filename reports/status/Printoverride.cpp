/*
 * Prints the override report: one line per application, then a table of counts and dollars per
 * user for denied, approved and conditioned decisions. rfPrintOverride loads the data, prints the
 * listing through the page flow, fills the six user maps with addUserTotals, then prints them.
 * printHeader is the flow's callback for every header. printingUserTotals switches it from the
 * title and listing headings to the user table's headings, so pages that break inside the user
 * table repeat that table's headings.
 */
#include "reports/status/Printoverride.h"

#include <array>
#include <map>

#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

// One tab stop: its left edge and width in inches, and how its text sits inside.
struct Stop {
    double pos, width;
    Justify justify;
};

// The listing: position, width, justification; the heading texts carry the blanks
// that move them left inside their right-justified stops.
constexpr Stop kListingStops[] = {
    {0.25, 0.40, Justify::Left},  {0.65, 0.50, Justify::Left},  {1.15, 1.35, Justify::Left},
    {2.50, 1.20, Justify::Left},  {3.70, 0.10, Justify::Right}, {3.80, 0.65, Justify::Right},
    {4.45, 0.75, Justify::Right}, {5.20, 0.75, Justify::Right}, {5.95, 0.70, Justify::Left},
    {6.65, 1.50, Justify::Left},  {8.15, 0.60, Justify::Left},  {8.75, 0.40, Justify::Left},
    {9.15, 1.65, Justify::Left},
};

struct HeadingStop {
    Stop stop;
    bool boxed;
    const char* text;
};
// Each boxed heading spans a bucket's count and gap row stops. Example: "Denied" runs from 1.25 to
// 2.00, over the count at 1.25 and the gap at 1.70. The two unboxed 0.25-inch stops are the
// separators between buckets.
constexpr HeadingStop kUserHeadingStops[] = {
    {{0.25, 1.00, Justify::Center}, true, "User ID"},  {{1.25, 0.75, Justify::Center}, true, "Denied"},
    {{2.00, 0.90, Justify::Right}, true, "Dollars "},  {{2.90, 0.25, Justify::Center}, false, ""},
    {{3.15, 0.75, Justify::Center}, true, "Approved"}, {{3.90, 0.90, Justify::Right}, true, "Dollars "},
    {{4.80, 0.25, Justify::Center}, false, ""},        {{5.05, 0.85, Justify::Center}, true, "Conditioned"},
    {{5.90, 0.90, Justify::Right}, true, "Dollars "},
};

// Twelve stops: the user, then three buckets of count, gap and dollars. The separators before the
// second and third buckets are at indexes 4 and 8.
constexpr Stop kUserRowStops[] = {
    {0.25, 1.00, Justify::Center}, {1.25, 0.45, Justify::Right},  {1.70, 0.30, Justify::Left},
    {2.00, 0.90, Justify::Right},  {2.90, 0.25, Justify::Center}, {3.15, 0.45, Justify::Right},
    {3.60, 0.30, Justify::Left},   {3.90, 0.90, Justify::Right},  {4.80, 0.25, Justify::Center},
    {5.05, 0.55, Justify::Right},  {5.60, 0.30, Justify::Left},   {5.90, 0.90, Justify::Right},
};

// One demonstration application. There is no appEnt field, so makeDemoData leaves that list empty.
struct DemoRow {
    const char *branch, *productType, *appId, *lName, *fName, *amt, *date, *decision, *status, *userId,
        *score, *reason;
};
// The decisions cover all three buckets. JKL ends with one approved, one declined and one
// conditioned; MRT ends with two approved.
constexpr DemoRow kDemoRows[] = {
    {"54", "Credit card", "23", "Holloway", "Jean", "10000.24", "23-Apr-01", "Approved", "Review", "JKL",
     "420", "Good Liquidity"},
    {"55", "Credit card", "343", "Marsh", "Peter", "5000.07", "2-Apr-01", "Approved", "Data entry", "MRT",
     "303", "Branch Override"},
    {"55", "Auto", "545", "Quill", "Anna", "23000.00", "6-Apr-01", "Declined", "Underwriting", "JKL", "275",
     "Length of employment"},
    {"55", "Personal", "767", "Bexley", "Tom", "7500.99", "30-Apr-01", "Condition", "Credit Report", "JKL",
     "516", "Branch Override"},
    {"58", "Home Equity", "232", "Ferrand", "Lucy", "245000.53", "23-Apr-01", "Approved", "Review", "MRT",
     "269", "Good Liquidity"},
};

// Inserts only when the key is absent: an entry already there stays.
template <class T>
void addToBucket(std::array<std::map<std::string, T>*, 3> maps, int bucket, const std::string& user,
                 T value) {
    // A user found here was seen before, and the first sighting put the user into all three maps,
    // so only this sum grows.
    auto found = maps[bucket]->find(user);
    if (found != maps[bucket]->end()) {
        found->second += value;
        return;
    }
    // First sighting: the user goes into all three maps, with zero in the other two. This keeps
    // the maps' key sets equal, which printUserTotals relies on when it walks deniedCounts alone.
    for (int b = 0; b < 3; ++b)
        maps[b]->emplace(user, b == bucket ? value : T{});
}

} // namespace

PrintOverride::PrintOverride() = default;

PrintOverride::~PrintOverride() = default;

int PrintOverride::dllPrintOverrideReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, {}, &PrintOverride::rfPrintOverride);
}

void PrintOverride::printOverrideReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, {}, &PrintOverride::rfPrintOverride, "printOverrideReport");
}

void PrintOverride::rfPrintOverride(PageWriter& w) {
    report = &w;
    PageFlow pages(w, [this](bool newPage) { printHeader(newPage); }, {});
    flow = &pages;
    ReportFrame::loadData(*this);
    // The sort text is set before header(true) because the first title block prints it.
    setSortText();
    flow->header(true);
    printDetailLines();
    // Two blank lines separate the listing from the user table.
    newLine();
    newLine();
    // The totals are computed only after the listing, from the same column lists.
    addUserTotals();
    printUserTotals();
    // pages lives on this call's stack, so the pointer is cleared before it goes out of scope.
    flow = nullptr;
}

void PrintOverride::newLine() {
    flow->newLine();
}

// All thirteen stops get the same rules: 0 for the titles and data, Bottom for the second heading
// row.
void PrintOverride::setListingStops(int boxLines) {
    report->clearTabs();
    for (const Stop& s : kListingStops)
        report->setTab(s.pos, s.justify, s.width, 0, boxLines);
}

void PrintOverride::printHeader(bool newPage) {
    // The stamp and page number print only when newPage is true; otherwise only the headings below
    // print.
    if (newPage) {
        ReportFrame::printPageStamp(*report, "Page " + std::to_string(report->pageNumber()),
                                    "Printed: " + formatter.nowText());
        newLine();
        newLine();
    }
    // In the user table, continuation pages included, only that table's headings repeat, with no
    // title block.
    if (printingUserTotals) {
        printUserTotalsHeadings();
    } else {
        // Title block in the stamp's middle cell.
        auto titleLine = [this](double size, bool bold, const std::string& text) {
            report->setFont(ReportFrame::kFontName, size);
            report->setBold(bold);
            report->tab("");
            report->tab(text);
            report->setBold(false);
            newLine();
        };
        titleLine(14, true, data.bankName);
        report->setFont(ReportFrame::kFontName, 10);
        newLine();
        titleLine(14, true, request->getTitle());
        if (!data.reportRegion.empty()) titleLine(12, false, "Region: " + data.reportRegion);
        titleLine(12, false, "Sorted by: " + (sortText.empty() ? std::string("Application ID") : sortText));
        if (!data.startDate.empty()) {
            report->setFont(ReportFrame::kFontName, 12);
            newLine();
            // Only an empty end date prints the start date alone; equal dates still print as
            // "start - end".
            titleLine(12, true,
                      data.endDate.empty() ? data.startDate : data.startDate + " - " + data.endDate);
        }

        const bool business = data.mode == "b";
        const std::array<std::string, 13> head1 = {
            "", "", "", business ? "" : "Primary Borrower", "", "", "Application    ", "Override  ", "", "",
            "", "", ""};
        // The empty fifth heading sits over the narrow dollar sign stop at 3.70.
        const std::array<std::string, 13> head2 = {"Br",
                                                   "App ID",
                                                   "Product Type",
                                                   business ? "Business Name" : "Last Name, First",
                                                   "",
                                                   "Loan Amt",
                                                   "Entered  ",
                                                   "Date  ",
                                                   "Decision",
                                                   "Current Status",
                                                   "User ID",
                                                   "Score",
                                                   "Override Reason"};
        report->setFont(ReportFrame::kFontName, 10);
        setListingStops(0);
        newLine();
        newLine();
        report->setBold(true);
        for (const std::string& h : head1)
            report->tab(h);
        report->setBold(false);
        newLine();
        setListingStops(boxline::Bottom);
        report->setBold(true);
        for (const std::string& h : head2)
            report->tab(h);
        report->setBold(false);
        newLine();
        // Rules are switched off again because the detail lines reuse these stops. A page break
        // inside the listing restores them through this same header.
        setListingStops(0);
        newLine();
    }
}

void PrintOverride::printDetailLines() {
    // The row count comes from branch; the other lists are read by the same index through itemAt.
    const size_t n = data.branch.items.size();
    for (size_t i = 0; i < n; ++i) {
        std::string name = itemAt(data.lName, i);
        const std::string first = itemAt(data.fName, i);
        // Example: "Holloway" and "Jean" give "Holloway, J". An empty first name leaves the last
        // name alone.
        if (!first.empty()) name += ", " + first.substr(0, 1);
        report->tab(itemAt(data.branch, i));
        report->tab(itemAt(data.appId, i));
        report->tab(itemAt(data.productType, i));
        report->tab(name);
        report->tab("$");
        report->tab(formatter.amountText(itemAt(data.amt, i)));
        // The two trailing blanks match the "Entered  " and "Date  " headings, so each date lines
        // up under its heading in the right-justified stop.
        report->tab(itemAt(data.appEnt, i) + "  ");
        report->tab(itemAt(data.date, i) + "  ");
        report->tab(itemAt(data.decision, i));
        report->tab(itemAt(data.status, i));
        // Only the first eight characters of a user ID print.
        report->tab(itemAt(data.userId, i).substr(0, 8));
        report->tab(itemAt(data.score, i));
        report->tab(itemAt(data.reason, i));
        flow->printed();
        newLine();
    }
    newLine();
}

void PrintOverride::addUserTotals() {
    const std::array<std::map<std::string, int>*, 3> counts = {&data.deniedCounts, &data.approvedCounts,
                                                               &data.conditionedCounts};
    const std::array<std::map<std::string, double>*, 3> dollars = {&data.deniedDollars, &data.approvedDollars,
                                                                   &data.conditionedDollars};
    // The maps are emptied first, so printing the same data a second time does not add the totals
    // twice.
    for (int b = 0; b < 3; ++b) {
        counts[b]->clear();
        dollars[b]->clear();
    }
    const size_t n = data.userId.items.size();
    // Each user item needs a decision and an amount. On a length mismatch the notice is logged,
    // the maps stay empty, and the user table prints only a Total row of zeros.
    if (data.decision.items.size() != n || data.amt.items.size() != n) {
        logDataNotice("Totals by user left out: " + std::to_string(n) + " userId items, " +
                      std::to_string(data.decision.items.size()) + " decision items, " +
                      std::to_string(data.amt.items.size()) + " amt items");
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const std::string& decision = data.decision.items[i];
        // Only the first letter decides: "Declined", "Approved" and "Condition" go to buckets 0, 1
        // and 2. Any other decision, or an empty one, adds nothing.
        const char letter = decision.empty() ? ' ' : decision[0];
        const int bucket = letter == 'D' ? 0 : letter == 'A' ? 1 : letter == 'C' ? 2 : -1;
        if (bucket < 0) continue;
        const std::string& user = data.userId.items[i];
        addToBucket(counts, bucket, user, 1);
        addToBucket(dollars, bucket, user, formatter.amountValue(data.amt.items[i]));
    }
}

void PrintOverride::printUserTotalsHeadings() {
    report->setFont(ReportFrame::kFontName, 10);
    report->clearTabs();
    for (const HeadingStop& h : kUserHeadingStops)
        report->setTab(h.stop.pos, h.stop.justify, h.stop.width, 0, h.boxed ? boxline::All : 0);
    report->setBold(true);
    for (const HeadingStop& h : kUserHeadingStops)
        report->tab(h.text);
    report->setBold(false);
    newLine();
    // The row stops follow at once, so the rows after a heading, on a new page too, use the
    // twelve-stop layout.
    setUserRowStops(false);
}

void PrintOverride::setUserRowStops(bool totalLine) {
    report->clearTabs();
    for (size_t i = 0; i < std::size(kUserRowStops); ++i) {
        const Stop& s = kUserRowStops[i];
        // The Total row is ruled above every cell but the two gaps between the buckets.
        const bool ruled = totalLine && i != 4 && i != 8;
        report->setTab(s.pos, s.justify, s.width, 0, ruled ? boxline::Top : 0);
    }
}

// The trailing blank keeps the figure off the right edge of its right-justified stop, matching the
// "Dollars " heading.
std::string PrintOverride::dollarsCell(double value) const {
    return ReportFrame::dollarsText(formatter, value) + " ";
}

void PrintOverride::printUserTotals() {
    // Set before any break, so a header printed from here shows the user headings.
    printingUserTotals = true;
    // Asks for room for one line per user plus three. Example: with the demonstration's two users
    // that is 5 lines. If the call returns false, header(false) prints the user headings where the
    // listing left off.
    if (!flow->breakUnlessRoom(static_cast<double>(data.deniedCounts.size() + 3))) flow->header(false);
    // The count sums are long long, so adding many int counts does not overflow int.
    std::array<long long, 3> countSums{};
    std::array<double, 3> dollarSums{};
    // std::map gives the users in key order, e.g. JKL before MRT. operator[] on the other maps
    // would insert a zero for a user missing there.
    for (const auto& [user, denied] : data.deniedCounts) {
        const std::array<int, 3> counts = {denied, data.approvedCounts[user], data.conditionedCounts[user]};
        const std::array<double, 3> dollars = {data.deniedDollars[user], data.approvedDollars[user],
                                               data.conditionedDollars[user]};
        report->tab(user);
        for (int b = 0; b < 3; ++b) {
            // Twelve tabs per row: the user, three per bucket, and an empty tab for each separator
            // before the second and third buckets.
            if (b > 0) report->tab("");
            report->tab(std::to_string(counts[b]));
            report->tab("");
            report->tab(dollarsCell(dollars[b]));
            countSums[b] += counts[b];
            dollarSums[b] += dollars[b];
        }
        flow->printed();
        newLine();
    }
    // The row stops switch to their ruled form for the Total line only.
    setUserRowStops(true);
    report->setBold(true);
    report->tab("Total");
    for (int b = 0; b < 3; ++b) {
        if (b > 0) report->tab("");
        report->tab(std::to_string(countSums[b]));
        report->tab("");
        report->tab(dollarsCell(dollarSums[b]));
    }
    // end() comes before the final newLine, as with the last listing row, so the flow sees the
    // Total line as the end.
    flow->end();
    newLine();
    report->setBold(false);
    printingUserTotals = false;
}

std::string PrintOverride::itemAt(const XVector& list, size_t index) {
    return ReportFrame::itemAt(list, index);
}

// Fills twelve of the thirteen lists and leaves mode at its default "c", so the demonstration
// prints the Primary Borrower headings.
void PrintOverride::makeDemoData() {
    data.bankName = "Demo Bank";
    for (const DemoRow& row : kDemoRows) {
        data.branch.add(row.branch);
        data.productType.add(row.productType);
        data.appId.add(row.appId);
        data.lName.add(row.lName);
        data.fName.add(row.fName);
        data.amt.add(row.amt);
        data.date.add(row.date);
        data.decision.add(row.decision);
        data.status.add(row.status);
        data.userId.add(row.userId);
        data.score.add(row.score);
        data.reason.add(row.reason);
    }
}

} // namespace qv::reports
