// The page frame of the summary sheet (footer, identification line, line feeds and page
// breaks) and the drawing vocabulary its sections share.
#include <initializer_list>
#include <iterator>
#include <string>

#include "reports/core/Reportframe.h"
#include "reports/customer/Printbsk.h"
#include "reports/customer/Tttovecs.h"
#include "shell/Libshell.h"

namespace qv::reports {

namespace {

using platform::Justify;
namespace boxline = platform::boxline;
// Left position given to every stop after the first, so each stop begins where the previous one
// ends.
constexpr double kAfter = platform::PageWriter::TabAfterPrevious;
const char* const kTimes = "Times New Roman";
const char* const kIdFont = "OCR A Extended";
// Slot where the page header saves the caller's tab stops and later restores them, so a header
// printed in the middle of a table leaves that table's stops in place.
constexpr int kHeaderTabSlot = 1;
constexpr char kKV = '\x19'; // key-value separator of the host's coded texts

// An amount in the sheet's format, read after removing "$" and thousands separators
// ("1,250" is 1250).
std::string amountCell(const RepUtil& u, const std::string& text) {
    return u.amountText(text);
}

} // namespace

// Every other method dereferences report and flow, so startPass must run first, and w must outlive
// the pass because only its address is kept. The flow receives printPageHeader as its callback and
// ignores the callback's bool.
void PrintBSK::startPass(platform::PageWriter& w) {
    report = &w;
    flow = std::make_unique<PageFlow>(
        w, [this](bool) { printPageHeader(); }, PageFlow::Options{});
}

std::string PrintBSK::loanValue(std::string_view key) const {
    // A classification set on the sheet takes precedence over data.classificationData.
    return (classification ? *classification : data.classificationData).get(key);
}

XMap PrintBSK::firstBorrower() const {
    // With no borrowers this returns an empty map, so the header prints empty name cells.
    return data.borrowers.items.empty() ? XMap() : XMap(data.borrowers.items.front());
}

// Tabs, font and bold are saved before the header is drawn and restored after it, so the
// interrupted section resumes with its own settings.
void PrintBSK::printPageHeader() {
    platform::PageWriter& w = *report;
    w.saveTabs(kHeaderTabSlot);
    w.pushFont();
    const bool wasBold = w.bold();

    ReportFrame::printPageStamp(w, "Page " + std::to_string(w.pageNumber()),
                                "Printed: " + formatter.nowText());

    w.home();
    w.setFont(kIdFont, 14);
    w.clearTabs();
    // Five stops: the reference id at 0.25 (1.0 wide), then last, first and middle name and CIF,
    // at widths 2.5, 2.0, 1.5 and 1.0.
    w.setTab(0.25, Justify::Left, 1.0);
    for (double width : {2.5, 2.0, 1.5, 1.0})
        w.setTab(kAfter, Justify::Left, width);
    w.setBold(true);
    const XMap borrower = firstBorrower();
    w.tab(loanValue("anRefId"));
    for (const char* key : {"atLName", "atFName", "atMName", "atCIF"})
        w.tab(borrower.get(key));
    // Line feeds of the frame itself: they print nothing a room test should count.
    flow->newLine();
    flow->newLine();

    w.popFont();
    w.setBold(wasBold);
    w.restoreTabs(kHeaderTabSlot);
}

// Unlike the header's bare newLine, this also marks the line as printed content.
void PrintBSK::nextLine() {
    flow->newLine();
    flow->printed();
}

// Passes n straight to breakUnlessRoom and returns its result; printTopBox asks for 3 before its
// two rows.
bool PrintBSK::checkPageBreak(double n) {
    return flow->breakUnlessRoom(n);
}

void PrintBSK::printSectionTitle(const std::string& title) {
    report->setFont(kTimes, 10);
    report->clearTabs();
    // A single stop 8.0 wide with all four box lines; the leading space keeps the title off the
    // box's left edge.
    report->setTab(0.25, Justify::Left, 8.0, 0, boxline::All);
    printBold(" " + title);
    nextLine();
}

void PrintBSK::printBold(std::string_view text) {
    report->setBold(true);
    report->tab(text);
    report->setBold(false);
}

namespace {

// One underlined bold heading: its text in a stop from `left`, `width` wide, then a rule on
// the text's baseline from the text's end to `ruleEnd`.
struct Heading {
    // Only a reference, valid while the initializer list exists, that is, for the duration of one
    // printHeadings call.
    const std::string& text;
    double width;
    double ruleEnd;
};

void printHeadings(PrintBSK& sheet, std::initializer_list<Heading> headings) {
    platform::PageWriter& w = *sheet.report;
    // y0 is the baseline for every rule, and x0 is where the pen returns once all headings are
    // drawn.
    const double x0 = w.xPos(), y0 = w.yPos();
    w.pushTabs();
    w.setBold(true);
    w.clearTabs();
    double left = 0.4;
    for (const Heading& h : headings) {
        w.setTab(left, Justify::Left, h.width);
        left = kAfter;
    }
    for (const Heading& h : headings) {
        // The two trailing spaces leave a gap between the text and its rule, which then runs along
        // y0 to ruleEnd.
        w.tab(h.text + "  ");
        w.moveTo(w.xPos(), y0);
        w.lineTo(h.ruleEnd, y0);
    }
    w.gotoXY(x0, w.yPos());
    w.setBold(false);
    w.popTabs();
    sheet.nextLine();
}

} // namespace

void PrintBSK::printSubHeading(const std::string& text) {
    printHeadings(*this, {{text, 8.0, 8.0}});
}

void PrintBSK::printSubHeadings(const std::string& left, const std::string& right) {
    // The left heading's rule stops at 3.5 and the right heading's rule runs on to 8.0.
    printHeadings(*this, {{left, 3.5, 3.5}, {right, 3.5, 8.0}});
}

void PrintBSK::printCheckBox(bool marked, double grow, double drop) {
    platform::PageWriter& w = *report;
    // Past the last stop nothing is printed, the box included.
    if (w.nextTab() >= w.tabs().size()) return;
    if (marked)
        printBold("X");
    else
        w.tab("   ");
    const double x = w.xPos(), y = w.yPos();
    // The box is a square whose side is lineHeight plus grow, for example 0.17 + 0.03 = 0.2, with
    // its lower right corner at (x, y + drop), drawn leftwards from there.
    const double side = w.lineHeight() + grow, bottom = y + drop;
    w.moveTo(x, bottom);
    w.lineTo(x, bottom - side);
    w.lineTo(x - side, bottom - side);
    w.lineTo(x - side, bottom);
    w.lineTo(x, bottom);
    // Puts the pen back where the tab left it, so the next tab continues from the cell.
    w.gotoXY(x, y);
}

void PrintBSK::printTopBox() {
    platform::PageWriter& w = *report;
    w.setFont(kTimes, 10);
    w.setBold(true);
    checkPageBreak(3);
    // One box over both rows: rules between the columns, none between the rows.
    auto stops = [&w](int edge) {
        w.clearTabs();
        const double widths[] = {1.2, 1.2, 1.2, 1.1, 1.1, 1.1, 1.1};
        const size_t last = std::size(widths) - 1;
        for (size_t i = 0; i <= last; ++i) {
            // The first row gets Top and the second Bottom; with seven stops, stop 0 gets Left,
            // stop 6 gets Right, and stops 1 to 5 get both.
            const int lines = edge | (i < last ? boxline::Left : 0) | (i > 0 ? boxline::Right : 0);
            w.setTab(i == 0 ? 0.25 : kAfter, Justify::Center, widths[i], 0, lines);
        }
    };
    stops(boxline::Top);
    for (const char* heading :
         {"Principal", "Loan Date", "Maturity", "Loan Number", "Collateral", "Officer", "Initials"})
        w.tab(heading);
    nextLine();
    stops(boxline::Bottom);
    std::string amount = loanValue("anTtlFinAmt");
    // If the total financed amount is empty, the requested amount is used instead.
    if (amount.empty()) amount = loanValue("anAmtReq");
    w.tab("$" + amountCell(formatter, amount));
    for (const char* key : {"anLoanDt", "anDueDt", "anLoanNum", "anPrmClCdD", "anLoanOffNum"})
        w.tab(loanValue(key));
    // Fills the seventh stop (Initials) with nothing.
    w.tab("");
    nextLine();
    w.setBold(false);
    // The second nextLine leaves a blank line below the box.
    nextLine();
}

namespace {
// The columns a table printer shows: all, or from the second when the first field name
// is empty.
size_t firstShownColumn(const TTToVecs& table) {
    return !table.fieldNames().empty() && table.fieldNames().front().empty() ? 1 : 0;
}
} // namespace

void PrintBSK::printTTHeader(const TTToVecs& table) {
    try {
        // An empty table prints nothing; any exception is traced and swallowed so the rest of the
        // sheet still prints.
        if (table.recordCount() == 0 || table.fieldCount() == 0) return;
        report->setFont(kTimes, 8);
        nextLine();
        for (size_t k = firstShownColumn(table); k < table.fieldCount(); ++k)
            report->tab(table.fieldNames()[k]);
        nextLine();
    } catch (...) {
        qv::shell::traceLine("*** QVReports.DLL: printTTHeader exception");
    }
}

void PrintBSK::printTTLines(const TTToVecs& table) {
    try {
        if (table.recordCount() == 0 || table.fieldCount() == 0) return;
        report->setFont(kTimes, 8);
        for (size_t i = 0; i < table.recordCount(); ++i) {
            for (size_t k = firstShownColumn(table); k < table.fieldCount(); ++k)
                report->tab(table.item(k, i));
            nextLine();
        }
    } catch (...) {
        qv::shell::traceLine("*** QVReports.DLL: printTTLines exception");
    }
}

std::string PrintBSK::fullName(const XMap& borrower) const {
    std::string name = borrower.get("atFName");
    // For example "Ann", "", "Lee", "Jr" gives "Ann Lee Jr"; an empty middle name or suffix adds
    // no extra space.
    if (const std::string middle = borrower.get("atMName"); !middle.empty()) name += " " + middle;
    name += " " + borrower.get("atLName");
    if (const std::string suffix = borrower.get("atSuffixD"); !suffix.empty()) name += " " + suffix;
    return name;
}

std::string PrintBSK::valueAfterKV(const std::string& text) {
    const size_t at = text.find(kKV);
    // Returns everything after the first separator, later separators included, or the whole text
    // if there is none.
    return at == std::string::npos ? text : text.substr(at + 1);
}

} // namespace qv::reports
