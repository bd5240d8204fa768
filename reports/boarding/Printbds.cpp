/*
 * Prints a loan boarding data sheet on legal paper from the sheet data in bdsData. rfPrintBDS
 * loads the data through ReportFrame, takes the data version from the classification map and
 * prints the sections in a fixed order; some sections print only for one version or only when a
 * field is set. Each section first asks keepLines to keep its lines on one page, then ends every
 * line through newLine. Both tell the page flow, through notePrinted, whether anything beyond the
 * page header is on the page. The flow prints the header at each new page through printHeader,
 * which records where the header ends.
 */
#include "reports/boarding/Printbds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vcl/Encoding.h"
#include "reports/boarding/Boardingblocks.h"
#include "reports/boarding/Boardingtexts.h"
#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"
#include "xlib/Xidate.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

constexpr const char* kFont = ReportFrame::kFontName;
constexpr double kBarLeft = 0.25; // section bars and the top box span 0.25 .. 8.25 in
constexpr double kBarWidth = 8.0;
constexpr double kRowLeft = 0.4; // first cell of the label/value rows
const ReportFrame::PageSetup kPageSetup{true, "LEGAL", platform::Orientation::Portrait};
constexpr double kRaceWidth = 4.4; // the race cell of the HMDA person rows

// "Reason" + "s" unless there is exactly one, then ":".
std::string countHeading(const std::string& word, int n) {
    // The colon is always added: ("Reason", 1) gives "Reason:", while ("Reason", 0) and ("Reason",
    // 3) give "Reasons:".
    return word + (n == 1 ? "" : "s") + ":";
}

// Rows of a table ordered by their fields, field by field, case ignored.
void sortRecords(std::vector<std::vector<std::string>>& records) {
    // A stable sort, so rows equal in every compared field keep the order they arrived in.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        // Only as many fields as the shorter row has are compared, so a row that is a prefix of
        // another compares equal to it.
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (const int c = platform::compareIgnoreCaseCp1252(a[i], b[i])) return c < 0;
        return false;
    });
}

} // namespace

PrintBDS::PrintBDS() = default;

PrintBDS::~PrintBDS() = default;

int PrintBDS::dllPrintBDSReport(RepRequest* req, char* buffer) {
    // Both entry points print through rfPrintBDS with the same page setup: this one into the
    // caller's buffer, printBDSReport into a file.
    return ReportFrame::printToBuffer(*this, req, buffer, kPageSetup, &PrintBDS::rfPrintBDS);
}

void PrintBDS::printBDSReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, kPageSetup, &PrintBDS::rfPrintBDS, "printBDSReport");
}

// report and flow point at objects that live only for this call; flow is cleared at the end
// because pages is a local of this frame.
void PrintBDS::rfPrintBDS(PageWriter& w) {
    report = &w;
    // The flow calls printHeader at each page it starts, passing whether the page is the first.
    PageFlow pages(w, [this](bool first) { printHeader(first); }, {-1, true});
    flow = &pages;
    ReportFrame::loadData(*this, bdsData);
    const std::string versionText = bdsData.classificationData.get("version");
    // Without a version text in the map, version keeps the value it already had.
    if (!versionText.empty()) version = ReportDispatch::versionNumber(versionText);

    // The first page's header is printed before any section, so every section starts below it.
    flow->header(true);
    printTopBox();
    printCustomerDataSummary();
    printTransactionSummary();
    printClassificationData();
    printCollateralSummary();
    printHMDAData();
    printCRAData();
    printPaymentData();
    printFeesAndCharges();
    // Debt Protection prints for version 6 only.
    if (version == 6) printDebtProtection();
    printInitialDisbursements();
    printOfficerComments();
    // Additional Provisions, with the audit checklists inside it, print for version 1 only.
    if (version == 1) printAdditionalProvisions();
    // The closing line feed starts no page of its own.
    flow->end();
    newLine();
    // Cleared so that no later call reaches the flow that this frame is about to destroy.
    flow = nullptr;
}

// --- frame ---

void PrintBDS::printHeader(bool) {
    // The page number and print time come first on each page, then the bank name, the report title
    // and, when set, the date range.
    ReportFrame::printPageStamp(*report, "Page " + std::to_string(report->pageNumber()),
                                "Printed: " + repUtil.nowText());
    auto centred = [this](const std::string& text) {
        report->tab("");
        report->tab(text);
        // Each centred text uses two cells of the current tab row, the first one empty, and ends
        // its own line.
        newLine();
    };
    report->setFont(kFont, 14);
    report->setBold(true);
    centred(bdsData.bankName);
    report->setFont(kFont, 10);
    // An empty 10-point line between the 14-point bank name and the 14-point title.
    newLine();
    report->setFont(kFont, 14);
    report->setBold(true);
    // The title comes from the request, not from the sheet data.
    centred(request->getTitle());
    // The date range shows only when a start date is set; the end date then prints even when it is
    // empty.
    if (!bdsData.startDate.empty()) {
        report->setFont(kFont, 12);
        newLine();
        report->setBold(true);
        centred(bdsData.startDate + " - " + bdsData.endDate);
    }
    report->setBold(false);
    newLine();
    // The page number and its operation count just after the header let notePrinted tell whether
    // anything else has since been put on the page.
    headerPage = report->pageNumber();
    headerOps = report->document().pages.back().ops.size();
}

void PrintBDS::notePrinted() {
    // flow->printed() is called only when the page has changed since the header or its last page
    // holds more operations than right after the header, so a line end on a page holding only the
    // header is not reported as printed content.
    if (report->pageNumber() != headerPage || report->document().pages.back().ops.size() != headerOps)
        flow->printed();
}

void PrintBDS::newLine() {
    // notePrinted runs before the line ends, so the flow hears about the line's content before it
    // moves on.
    notePrinted();
    flow->newLine();
}

bool PrintBDS::keepLines(int n) {
    notePrinted();
    // Asks the flow to break the page unless n more lines fit, and returns the flow's answer; the
    // callers here do not use it.
    return flow->breakUnlessRoom(n);
}

// Leaves bold off afterwards, even when it was on before the call, so a caller that wants bold to
// go on must set it again.
void PrintBDS::printBoldTab(const std::string& text) {
    report->setBold(true);
    report->tab(text);
    report->setBold(false);
}

// Only AL, GA and MS are mapped, to "1", "10" and "28"; every other state text is returned as it
// came.
std::string PrintBDS::stateCode(const std::string& state) const {
    if (state == "AL") return "1";
    if (state == "GA") return "10";
    if (state == "MS") return "28";
    return state;
}

std::string PrintBDS::dayOfMonth(const std::string& date) const {
    // For a text of ten or more characters, the two characters at positions 3 and 4, so
    // "MM/DD/YYYY" gives "DD"; a shorter text comes back whole.
    return date.size() >= 10 ? date.substr(3, 2) : date;
}

// Cells with their own justification and rule; the next overload takes plain widths only.
void PrintBDS::setCells(double left, std::initializer_list<Cell> cells) {
    ReportFrame::setTabRow(*report, left, cells);
}

void PrintBDS::setCells(double left, std::initializer_list<double> widths) {
    ReportFrame::setTabRow(*report, left, widths);
}

// Leaves the font at 8 points, so a section printed in another size sets its font again after the
// bar.
void PrintBDS::printSectionBar(const std::string& title) {
    report->setFont(kFont, 10);
    report->clearTabs();
    // One shaded cell boxed on all sides, 8 in wide from 0.25 in; the tabs are cleared first so no
    // cell of the previous row remains.
    report->setTab(kBarLeft, Justify::Left, kBarWidth, 0, boxline::All, sectionShade);
    printBoldTab(title);
    newLine();
    report->setFont(kFont, 8);
}

// Label in regular weight and value in bold take two cells of the current row.
void PrintBDS::printPair(const std::string& label, const std::string& value) {
    report->tab(label);
    printBoldTab(value);
}

// A "$" before amountText; the unprefixed form is amount().
std::string PrintBDS::dollars(const std::string& text) const {
    return "$" + repUtil.amountText(text);
}

// --- sections ---

void PrintBDS::printTopBox() {
    // The box has a heading row and a value row of seven cells each, and a blank line after them.
    const XMap& cd = bdsData.classificationData;
    report->setFont(kFont, 10);
    report->setBold(true);
    // Heading row, value row and the blank line after them are kept on one page.
    keepLines(3);
    // Seven centred, shaded cells: 3 × 1.2 + 4 × 1.1 = 8.0 in from 0.25 in, the same span as the
    // section bars. The first and last cells take their own box lines and the five middle cells
    // share one set.
    auto setRow = [this](int firstLines, int middleLines, int lastLines) {
        report->clearTabs();
        const double widths[] = {1.2, 1.2, 1.2, 1.1, 1.1, 1.1, 1.1};
        double pos = kBarLeft;
        for (int c = 0; c < 7; ++c) {
            report->setTab(pos, Justify::Center, widths[c], 0,
                           c == 0   ? firstLines
                           : c == 6 ? lastLines
                                    : middleLines,
                           sectionShade);
            pos = PageWriter::TabAfterPrevious;
        }
    };
    using namespace boxline;
    // The middle cells draw both sides, which makes the dividers; the first and last add the box's
    // outer edges.
    setRow(Left | Top, Left | Right | Top, Right | Top);
    // Version 4 shows another set of headings and values in the same seven cells.
    const bool v4 = version == 4;
    static const char* const kUsual[] = {"Principal",  "Loan Date", "Maturity", "Loan Number",
                                         "Collateral", "Officer",   "Initials"};
    static const char* const kVersion4[] = {"PCO$",         "Loan Date",    "Loan Number", "Collateral",
                                            "Agent Number", "Svc Center #", "Svc ST"};
    for (const char* heading : v4 ? kVersion4 : kUsual)
        report->tab(heading);
    newLine();
    setRow(Left | Bottom, Left | Right | Bottom, Right | Bottom);
    std::string amount = cd.get("anTtlFinAmt");
    // The requested amount stands in when the total financed amount is empty.
    if (amount.empty()) amount = cd.get("anAmtReq");
    if (v4) {
        // For version 4 the first cell, under "PCO$", is left empty, and the branch state goes
        // through stateCode.
        for (const std::string& value :
             {std::string(), cd.get("anDisbDt"), cd.get("anLoanNum"), cd.get("anPrmClCdD"),
              cd.get("miscD0307"), cd.get("anAppBrD"), stateCode(cd.get("brState"))})
            report->tab(value);
    } else {
        // The last cell, under "Initials", is left empty; the audit certification text refers to
        // this box.
        for (const std::string& value :
             {dollars(amount), cd.get("anLoanDt"), cd.get("anDueDt"), cd.get("anLoanNum"),
              cd.get("anPrmClCdD"), cd.get("anLoanOffNum"), std::string()})
            report->tab(value);
    }
    newLine();
    report->setBold(false);
    // A blank line after the box.
    newLine();
}

void PrintBDS::printCustomerDataSummary() {
    // Version 2 adds three lines to each borrower (borrower code and two identification lines): 5
    // + 3 = 8. For example two borrowers in version 2 keep 2 × 8 + 3 = 19 lines.
    const int linesPerBorrower = version == 2 ? 8 : 5;
    keepLines(bdsData.borrowers.count() * linesPerBorrower + 3);
    printSectionBar(" Customer Data Summary");
    // Each borrower is the map text of one row, parsed as it is printed.
    for (const std::string& item : bdsData.borrowers.items)
        printBorrower(XMap(item));
    newLine();
}

void PrintBDS::printBorrower(const XMap& b) {
    const bool v2 = version == 2;
    // Every value is read by key from the borrower's map; a key the map lacks gives an empty text.
    auto get = [&b](const char* key) { return b.get(key); };
    auto spaced = [&](std::initializer_list<const char*> keys) {
        std::string t;
        for (const char* key : keys)
            t += repUtil.prefixSpace(b.get(key));
        return t;
    };
    auto withPart = [](const std::string& prefix, const std::string& value) {
        return value.empty() ? std::string() : prefix + value;
    };

    // Name line.
    std::string name = get("atFName") + withPart(" ", get("atMName")) + " " + get("atLName") +
                       withPart(" ", get("atSuffixD"));
    // Eleven cells for the name line; the later lines use their own widths, so columns line up
    // only where the widths agree.
    setCells(kRowLeft, {0.8, 1.8, 0.3, 0.8, 0.3, 0.6, 0.1, 0.6, 1.0, 0.75, 0.3});
    // The borrower type as the label, such as a type text followed by ":".
    report->tab(get("atBwrTypD") + ":");
    printBoldTab(name);
    printPair("SSN:", get("atSSN"));
    // Outside version 2 an empty label and value still take their two cells, so "Cust #:" stays in
    // the same column.
    printPair(v2 ? "DOB:" : "", v2 ? get("atBirthDt") : "");
    // An empty spacer cell before the customer number.
    report->tab("");
    printPair("Cust #:", get("atCIF"));
    if (v2) printPair("App Score:", get("!appScore"));
    newLine();

    // Street line.
    const std::string street = boarding::streetText(b, repUtil);
    // Shared by the street and mailing lines through setAddressCells, so their city, state and
    // phone columns line up.
    const double addressWidths[] = {0.8, 1.8, 1.1, 0.9, 0.1, 0.6, 1.0, 0.75, 0.3};
    auto setAddressCells = [&] {
        setCells(kRowLeft,
                 {addressWidths[0], addressWidths[1], addressWidths[2], addressWidths[3], addressWidths[4],
                  addressWidths[5], addressWidths[6], addressWidths[7], addressWidths[8]});
    };
    setAddressCells();
    report->tab("Street Address:");
    printBoldTab(street);
    printBoldTab(get("atCity"));
    // State and ZIP joined by a blank; the ZIP+4 follows a hyphen only when it is set.
    printBoldTab(get("atStD") + " " + get("atZip") + withPart("-", get("atZipPlus")));
    report->tab("");
    // Phone and extension are joined by a blank even when the extension is empty.
    printPair("Phone:", get("atPh") + " " + get("atPhExt"));
    if (v2) printPair("Risk Score:", get("!rskScore"));
    newLine();

    // Mailing line.
    setAddressCells();
    report->tab("Mailing Addr:");
    // The second mailing line follows with one leading blank when it is set.
    printBoldTab(get("atMailAddr") + spaced({"atMailAddrTwo"}));
    printBoldTab(get("atMailCity"));
    printBoldTab(get("atMailStD") + " " + get("atMailZip") + withPart("-", get("atMailZip4")));
    report->tab("");
    if (v2) {
        printPair("Res Status:", get("atResStatD"));
        printPair("Prj Debt Ratio:", get("!prDebtRatio"));
    } else {
        // Outside version 2 the birthday is on this line; version 2 shows it on the name line.
        printPair("Birthday:", get("atBirthDt"));
    }
    newLine();

    // Relative line. Versions other than 1 and 2 show both account flags in the cells
    // of version 2, so that "With Us?" has room of its own.
    const std::string relative =
        get("atRel").empty() ? std::string()
                             : get("atRel") + spaced({"atRelAddr", "atRelAddrTwo", "atRelCity", "atRelStD",
                                                      "atRelZip", "atRelZipPlus", "atRelPh", "atRelation"});
    if (version == 1)
        setCells(kRowLeft, {0.8, 3.8, 0.1, 0.75, 2.15});
    else
        setCells(kRowLeft, {0.8, 3.8, 0.1, 0.5, 0.25, 0.5, 0.35, 0.75, 0.6});
    report->tab("Relative:");
    printBoldTab(relative);
    report->tab("");
    if (version == 1) {
        printPair("Borrower Code:", get("atOurEmpD"));
    } else {
        // Both account flags go through yesNo, which shows them as yes or no texts.
        printPair("Checking?", repUtil.yesNo(get("atCheckC")));
        printPair("With Us?", repUtil.yesNo(get("atOurCheckC")));
        // Version 2 adds the gross monthly income, as a whole-dollar amount.
        if (v2) printPair("Income:", "$" + repUtil.wholeAmountText(get("!grsMonInc")));
    }
    newLine();

    // Friend line.
    const std::string friendText =
        get("atFrdName").empty()
            ? std::string()
            : get("atFrdName") + spaced({"atFrdAddr", "atFrdAddrTwo", "atFrdCity", "atFrdStD", "atFrdZip",
                                         "atFrdZipPlus", "atFrdPh"});
    // The same widths as the relative line of versions other than 1, so the flags below sit in the
    // same cells.
    setCells(kRowLeft, {0.8, 3.8, 0.1, 0.5, 0.25, 0.5, 0.35, 0.75, 0.6});
    report->tab("Friend:");
    printBoldTab(friendText);
    // Outside version 2 the friend line ends after the friend's text.
    if (v2) {
        report->tab("");
        printPair("Savings?", repUtil.yesNo(get("atSaveC")));
        printPair("With Us?", repUtil.yesNo(get("atOurSaveC")));
        printPair("Source:", get("atOthIncSrc"));
    }
    newLine();

    // Versions other than 2 end the borrower here, after five lines.
    if (!v2) return;
    // Borrower code line.
    setCells(kRowLeft, {0.8, 3.8, 0.1, 0.75, 2.15});
    // Three empty cells move the borrower code pair to the fourth and fifth cells, its place on
    // the version 1 relative line.
    report->tab("");
    report->tab("");
    report->tab("");
    printPair("Borrower Code:", get("atOurEmpD"));
    newLine();
    // Identification lines, all in regular weight.
    setCells(kRowLeft, {0.8, 1.8, 0.55, 1.5});
    for (const std::string& text : {std::string("Ident. Type:"), get("atIdTypD"), std::string("Issued By:"),
                                    get("atIdIssByD") + "  " + get("atLicStD")})
        report->tab(text);
    newLine();
    setCells(kRowLeft, {0.8, 1.8, 0.55, 0.7, 0.3, 0.7});
    for (const std::string& text : {std::string("Ident. Number:"), get("atIdNum"), std::string("Issue Date:"),
                                    get("atIdIssDt"), std::string("Exp:"), get("atIdExpDt")})
        report->tab(text);
    newLine();
}

void PrintBDS::printTransactionSummary() {
    const XMap& cd = bdsData.classificationData;
    report->setFont(kFont, 8);
    // The font is set before keepLines and the bar, so the space the flow checks is reckoned at 8
    // points.
    keepLines(4);
    printSectionBar(" Transaction Summary");

    setCells(kRowLeft, {1.0, 6.5});
    printPair("Product Description:", cd.get("prdDesc"));
    newLine();

    std::string policy = cd.get("anPrdCatTypD");
    // An empty policy category prints as "Consumer".
    if (policy.empty()) policy = "Consumer";
    setCells(kRowLeft, {0.7, 1.8, 1.2, 4.8});
    printPair("Loan Policy:", policy);
    printPair("Specific Loan Purpose:", cd.get("anLoanPur"));
    newLine();

    // Version 6 has four cells (new funds and coupon code); the others six, for the old amount and
    // loan number.
    if (version == 6)
        setCells(kRowLeft, {1.0, 1.5, 1.2, 1.8});
    else
        setCells(kRowLeft, {1.0, 1.5, 0.4, 1.8, 0.6, 1.0});
    printPair("New Funds Amount:", dollars(cd.get("anNwReq")));
    if (version == 6) {
        printPair("Coupon Code:", cd.get("anCouponD"));
    } else if (cd.get("anReqD") != "New") {
        printPair("Amt:", dollars(cd.get("anOldReq")));
        printPair("Loan No:", cd.get("anLnNum"));
    }
    newLine();
    // The second line end leaves a blank line after the section.
    newLine();
}

void PrintBDS::printClassificationData() {
    const XMap& cd = bdsData.classificationData;
    const bool v1 = version == 1, v2 = version == 2, v4 = version == 4;
    auto get = [&cd](const char* key) { return cd.get(key); };
    // Flags print through yesNo; numbers through decimalsText with a given count of decimals.
    auto yesNo = [&](const char* key) { return repUtil.yesNo(cd.get(key)); };
    auto decimals = [&](const char* key, int n) { return repUtil.decimalsText(cd.get(key), n); };

    report->setFont(kFont, 8);
    // Version 4 keeps 13 lines for its extra Data Entry line; version 2 keeps 10 and the others
    // 12.
    keepLines(v2 ? 10 : v4 ? 13 : 12);
    printSectionBar(" Classification Data");

    setCells(kRowLeft, {0.8, 1.7, 0.4, 2.4, 0.8, 2.0});
    printPair("Application No:", get("anRefId"));
    // Branch id, name and phone: a blank after the id, two before the phone.
    printPair("Branch:", get("brRefId") + " " + get("brName") + "  " + get("brPhone"));
    printPair("Employee Loan:", yesNo("!EmpLoan"));
    newLine();

    setCells(kRowLeft, {0.8, 1.7, 0.4, 2.4, 0.6, 2.2});
    printPair("Application Date:", get("anAppDt"));
    printPair("Region:", get("rgID") + " " + get("rgName"));
    printPair("Reg O Loan:", yesNo("!RegOLoan"));
    newLine();

    setCells(kRowLeft, {0.6, 1.9, 0.75, 2.05, 1.0, 1.8});
    printPair("Loan No:", get("anLoanNum"));
    printPair("Loan Type:", get("prdType"));
    // Version 2 shows the projected debt ratio where the others show professional services.
    if (v2)
        printPair("Proj Debt Ratio:", get("!prDebtRatio"));
    else
        printPair("Professional Services:", yesNo("anProSvcC"));
    newLine();

    // The fifth cell is 1.0 in wide for version 2's longer label, 0.9 in for the others.
    setCells(kRowLeft, {0.6, 1.9, 0.75, 2.05, v2 ? 1.0 : 0.9, 1.9});
    printPair("Loan Date:", get("anLoanDt"));
    if (v2) {
        // Rates show with three decimals, the LTV percentage with two.
        printPair("Approved Rate:", decimals("anBuyRate", 3));
        printPair("Application Income:", "$" + repUtil.wholeAmountText(get("!appTtlInc")));
    } else {
        printPair("Loan Class:", get("anLoanPurCdD"));
        printPair("Restructured Debt:", yesNo("anRestrDbtC"));
    }
    newLine();

    // Version 4 adds a Data Entry line after the loan date line.
    if (v4) {
        setCells(kRowLeft, {0.7, 1.8, 0.75, 2.05});
        printPair("Data Entry:", get("anDataEntry"));
        newLine();
    }

    setCells(kRowLeft, {0.7, 1.8, 0.75, 2.05, v2 ? 0.4 : 0.9, 1.9});
    printPair("Loan Officer:", get("anLoanOffNum") + " " + get("anLoanOff"));
    if (v2) {
        printPair("Sys Rec Rate:", decimals("anIntRateMax", 3));
        printPair("LTV %:", decimals("!ttlLTVPct", 2));
    } else {
        printPair("Large Line:", yesNo("!LargeLine"));
        // Capitalized interest prints only for version 1.
        if (v1) printPair("Capitalized Interest:", yesNo("anCapIntC"));
    }
    newLine();

    // The version 1 Processor line shows anDataEntry, the same key as version 4's Data Entry line.
    if (v1) {
        setCells(kRowLeft, {0.9, 1.6, 0.75, 2.05, 0.5, 2.3});
        printPair("Processor:", get("anDataEntry"));
        printPair("QTL Code:", get("anQTLCdD"));
        printPair("Score:", get("!appScore"));
        newLine();
    }

    setCells(kRowLeft, {0.9, 1.6, 0.75, 2.05, 0.9, 1.9});
    if (v2) {
        // Version 2 shows the final reviewer alone; the others show collection officer and buy
        // rate, and version 1 the risk code too.
        printPair("Final Reviewer:", get("anFnlRvw"));
    } else {
        printPair("Collection Officer:", get("anColOffD"));
        printPair("Buy Rate:", decimals("anBuyRate", 3));
        if (v1) printPair("Risk Code:", get("dcRiskCdD"));
    }
    newLine();

    setCells(kRowLeft, {0.9, 1.6, 0.75, 4.5});
    printPair("Primary Coll Code:", get("anPrmClCdD"));
    if (v2)
        printPair("Loan Purpose:", get("anGenPurM"));
    else
        printPair("Dealer:", get("anSlrD") + " " + get("dlName"));
    newLine();

    setCells(kRowLeft, {1.0, 1.5, 0.8, 4.0});
    // Only the exact text "true" shows the auto-payment details: routing number, a blank, then
    // deposit type and account with no blank between them.
    const std::string autoPayments = get("anAutoPmtC") == "true"
                                         ? get("anAutoRtNum") + " " + get("anDepTypD") + get("anDepAcct")
                                         : std::string();
    printPair("Automatic Payments:", autoPayments);
    // The reserve plan, and the reserve line below, print for version 1 only.
    if (v1) printPair("Reserve Plan:", get("rvName"));
    newLine();

    if (v1) {
        setCells(kRowLeft, {1.0, 1.5, 0.8, 4.0});
        // An empty pair takes the first two cells, so "Reserve:" lines up under "Reserve Plan:".
        printPair("", "");
        printPair("Reserve:", decimals("anDlrRsv", 2));
        newLine();
    }
    newLine();
}

void PrintBDS::printCollateralSummary() {
    const int n = bdsData.collateral.count();
    report->setFont(kFont, 10);
    // One line per item plus the bar, the two heading lines and the closing lines are kept
    // together.
    keepLines(n + 5);
    printSectionBar(" Collateral Summary");
    // Without collateral only the bar and a blank line print: no headings and no total.
    if (n > 0) {
        const double total = boarding::printCollateralRows(
            *report, bdsData.collateral, repUtil, [this] { newLine(); },
            [this](const XMap& item) {
                // Liens are listed under each item for version 2 only.
                if (version != 2) return;
                // printCollateralRows sets bold again for the next row, so regular weight here
                // covers only the liens.
                report->setBold(false);
                printLiens(item.get("liens"));
            });
        report->setBold(false);
        // The total prints only for two or more items; with one item it would repeat the row.
        if (n > 1) {
            boarding::printCollateralTotal(*report, repUtil, total);
            newLine();
        }
    }
    newLine();
}

// liensText is a list whose items are each the map text of one lien.
void PrintBDS::printLiens(const std::string& liensText) {
    if (liensText.empty()) return;
    const XVector liens(liensText);
    const int m = liens.count();
    // A liens text that parses to no items prints nothing, not even a line end.
    if (m == 0) return;
    newLine();
    // "Liens:" in a centred first cell, then four underlined headings over the lien columns.
    setCells(0.3, {{0.4, Justify::Center},
                   {0.5, Justify::Left, boxline::Bottom},
                   {1.5, Justify::Left, boxline::Bottom},
                   {0.7, Justify::Left, boxline::Bottom},
                   {0.6, Justify::Left, boxline::Bottom}});
    printBoldTab("Liens:");
    for (const char* heading : {"Position", "Holder", "Balance", "Refinancing"})
        report->tab(heading);
    newLine();
    // Plain cells with the heading row's widths, so values sit under their headings.
    setCells(0.3, {0.4, 0.5, 1.5, 0.7, 0.6});
    double total = 0;
    for (const std::string& text : liens.items) {
        const XMap lien(text);
        // The first cell stays empty, under "Liens:"; the refinance flag goes through yesNo.
        for (const std::string& value : {std::string(), lien.get("lnPosD"), lien.get("lnPrior"),
                                         dollars(lien.get("lnBal")), repUtil.yesNo(lien.get("lnRefiR"))})
            report->tab(value);
        total += repUtil.amountValue(lien.get("lnBal"));
        newLine();
    }
    // The lien total prints only for two or more liens.
    if (m > 1) {
        // The fourth cell starts where the Balance column does (0.3 + 0.4 + 0.5 + 1.5 = 2.7 in)
        // and carries a rule on top; "Total:" is right-justified in the cell before it.
        setCells(0.3, {{0.4, Justify::Center},
                       {0.5},
                       {1.5, Justify::Right},
                       {0.6, Justify::Left, boxline::Top},
                       {0.7}});
        for (const std::string& value : {std::string(), std::string(), std::string("Total:  "),
                                         "$" + repUtil.formatAmount(total), std::string()})
            report->tab(value);
        newLine();
    }
    // A blank line after the liens, before the next collateral row.
    newLine();
}

void PrintBDS::printCells(std::initializer_list<std::string> texts) {
    for (const std::string& t : texts)
        report->tab(t);
}

// Bold is left off afterwards, whatever it was before the call.
void PrintBDS::printBoldCells(std::initializer_list<std::string> texts) {
    report->setBold(true);
    printCells(texts);
    report->setBold(false);
}

// The amount text without a "$"; dollars() adds one.
std::string PrintBDS::amount(const std::string& text) const {
    return repUtil.amountText(text);
}

// --- HMDA and CRA ---

void PrintBDS::printHMDAData() {
    const XMap& cd = bdsData.classificationData;
    // Only the exact text "true" prints the HMDA section.
    if (cd.get("hmAppC") != "true") return;
    auto get = [&cd](const char* key) { return cd.get(key); };
    keepLines(16);
    printSectionBar(" HMDA Data");
    report->setBold(false);

    // Sets the row's widths and fills the first four cells with two pairs; rows with six widths
    // add a third pair themselves before ending the line.
    auto row = [&](std::initializer_list<double> widths, const char* label1, const std::string& value1,
                   const char* label2, const std::string& value2) {
        setCells(kRowLeft, widths);
        printPair(label1, value1);
        printPair(label2, value2);
    };
    row({0.3, 3.5, 0.6, 3.4}, "Type:", get("hmTypD"), "Purpose:", get("hmAnPurpD"));
    newLine();
    row({1.1, 2.7, 1.4, 2.6}, "Date of Action:", get("hmActDt"),
        "Amount in Thousands ($000):", get("hmRqAmt"));
    newLine();
    row({1.1, 2.7, 1.4, 2.6}, "Type of Action Taken:", get("hmActTknD"),
        "Income in Thousands ($000):", get("hmAnnInc"));
    newLine();
    newLine();

    std::string address =
        get("hmAddr") + repUtil.prefixComma(get("hmCity")) + repUtil.prefixComma(get("hmStD"));
    // ZIP after a blank and ZIP+4 after a hyphen, each only when set.
    if (!get("hmZip").empty()) address += " " + get("hmZip");
    if (!get("hmZipPlus").empty()) address += "-" + get("hmZipPlus");
    row({0.8, 3.0, 0.6, 1.8, 0.6, 1.2}, "Property:", address, "Preapproval:", get("hmPreAppD"));
    printPair("HOEPA:", get("hmHOEPAD"));
    newLine();
    row({0.8, 3.0, 0.6, 1.8, 0.6, 0.7}, "Property Type:", get("hmPropTypD"),
        "Lien Status:", get("hmLienStatD"));
    printPair("Rate Spread:", get("hmRtSprd"));
    newLine();
    row({0.8, 1.0, 0.7, 1.3, 0.6, 2.5}, "MSA No:", get("hmMSA"), "County Code:", get("hmCntyCd"));
    printPair("Occupancy:", get("hmOwnOccD"));
    newLine();
    row({0.8, 1.0, 0.7, 1.3}, "State Code:", get("hmStCd"), "Census Tract:", get("hmCensusTr"));
    newLine();
    newLine();

    // Heading row: underlined cells over the sex, ethnicity and race columns, divided by 0.25 in
    // blank cells.
    setCells(kRowLeft, {{0.8},
                        {0.9, Justify::Center, boxline::Bottom},
                        {0.25},
                        {1.25, Justify::Center, boxline::Bottom},
                        {0.25},
                        {kRaceWidth, Justify::Center, boxline::Bottom}});
    printCells({"", "Sex", "", "Ethnicity", "", "Race/National Origin"});
    newLine();
    // The same widths as the heading row; the race cell is kRaceWidth wide, the width
    // printRaceLines wraps to.
    setCells(kRowLeft, {0.8, 0.9, 0.25, 1.25, 0.25, kRaceWidth});
    report->tab("Borrower:");
    // The label prints in regular weight and the values in bold; printRaceLines turns bold off
    // after each of its lines.
    report->setBold(true);
    // The four cells fill sex, spacer, ethnicity and spacer, so the first race line lands in the
    // sixth cell.
    printCells({get("hmAtGdrD"), "", get("hmAtEthD"), ""});
    printRaceLines({get("hmAtRcD"), get("hmAtRc2D"), get("hmAtRc3D"), get("hmAtRc4D"), get("hmAtRc5D")});
    report->tab("Co-Borrower:");
    report->setBold(true);
    printCells({get("hmCoatGdrD"), "", get("hmCoatEthD"), ""});
    // The co-borrower's race line begins on the line after the borrower's last race line.
    printRaceLines(
        {get("hmCoatRcD"), get("hmCoatRc2D"), get("hmCoatRc3D"), get("hmCoatRc4D"), get("hmCoatRc5D")});
    newLine();

    setCells(kRowLeft, {0.8, 6.5});
    printPair("Purchaser Type:", get("hmPurchTypD"));
    newLine();
    newLine();
}

void PrintBDS::printRaceLines(std::initializer_list<std::string> races) {
    // Measured in bold, the weight the lines print in; a text is tried on the line
    // before it is appended, with the comma that follows it when more races come.
    std::vector<std::string> present;
    // Empty races are dropped first, so a missing one leaves no extra comma.
    for (const std::string& r : races)
        if (!r.empty()) present.push_back(r);
    std::vector<std::string> lines;
    std::string line;
    // Races are packed greedily: the first on a line is never measured, and each later one joins
    // while it fits.
    for (size_t i = 0; i < present.size(); ++i) {
        const bool more = i + 1 < present.size();
        if (line.empty()) {
            line = present[i];
            continue;
        }
        const std::string joined = line + ", " + present[i];
        // For races A, B and C: "A, B," is measured, with the trailing comma because C follows; if
        // it is wider than 4.4 in, "A," ends a line and B starts the next.
        if (report->textWidth(joined + (more ? "," : "")) > kRaceWidth) {
            lines.push_back(line + ",");
            line = present[i];
        } else {
            line = joined;
        }
    }
    if (!line.empty()) lines.push_back(line);

    // Bold is on from the person's values.
    for (size_t k = 0; k < lines.size(); ++k) {
        // A continuation line needs five empty cells to reach the race column again, and bold on
        // again for its text.
        if (k > 0) {
            printCells({"", "", "", "", ""});
            report->setBold(true);
        }
        report->tab(lines[k]);
        report->setBold(false);
        newLine();
    }
    // With no races the line still ends, so the next person starts on a line of its own.
    if (lines.empty()) {
        report->setBold(false);
        newLine();
    }
}

void PrintBDS::printCRAData() {
    const XMap& cd = bdsData.classificationData;
    const std::string cra = cd.get("craAppC");
    // The section prints unless craAppC is "false" or both craAppC and hmAppC are "true"; an empty
    // craAppC still prints it.
    if (cra == "false" || (cra == "true" && cd.get("hmAppC") == "true")) return;
    auto get = [&cd](const char* key) { return cd.get(key); };
    keepLines(11);
    printSectionBar(" CRA Data");
    report->setBold(false);

    std::string zip = get("craZip");
    if (!get("craZipPlus").empty()) zip += "-" + get("craZipPlus");
    // Four widths and two label/value pairs, printed as one line of the section.
    struct Line {
        double w1, w2, w3, w4;
        const char* label1;
        std::string value1;
        const char* label2;
        std::string value2;
    };
    const Line lines[] = {
        {0.7, 3.3, 1.8, 2.2, "Loan Type:", get("craLnTypD"),
         "Business/Farm Gross Annual Revenue:", get("craGrAnnRvD")},
        {0.7, 3.3, 0.5, 3.5, "Loan Number:", get("craLnNum"), "Affiliate:", get("craAffD")},
        {0.7, 3.3, 0.8, 3.2, "Loan Amount:", get("craLnAmt"), "Loan Address:", get("craAddr")},
        {0.7, 3.3, 0.8, 3.2, "Action Taken:", get("craActTknD"), "Loan City:", get("craCity")},
        {1.0, 3.0, 0.8, 3.2, "Action Taken Date:", get("craActDt"), "Loan State:", get("craStD")},
        {0.7, 3.3, 0.8, 3.2, "MSA No:", get("craMSA"), "Loan Zip:", zip},
        {0.7, 3.3, 0.8, 3.2, "State Code:", get("craStCd"), "County Code:", get("craCntyCd")},
        {0.7, 3.3, 1.2, 2.8, "Census Tract:", get("craCensusTr"), "Income in Thousands:", get("craInc")},
    };
    for (const Line& l : lines) {
        setCells(kRowLeft, {l.w1, l.w2, l.w3, l.w4});
        printPair(l.label1, l.value1);
        printPair(l.label2, l.value2);
        newLine();
    }
    newLine();
}

// --- payment data, fees, disbursements ---

void PrintBDS::setMoneyColumns(int rule) {
    // rule underlines (Bottom) or overlines (Top) the Financed and In Cash amount cells and the
    // 0.25 in cells after them. The Financed cell starts 3.25 in right of kRowLeft, the same place
    // as setAmounts' third cell (0.75 + 2.5).
    setCells(kRowLeft, {{3.25},
                        {0.75, Justify::Right, rule},
                        {0.25, Justify::Left, rule},
                        {1.25},
                        {0.75, Justify::Right, rule},
                        {0.25, Justify::Left, rule}});
}

PrintBDS::InsuranceFlags PrintBDS::insuranceFlags() const {
    const XMap& cd = bdsData.classificationData;
    auto chosen = [&cd](const char* key) {
        const std::string v = cd.get(key);
        // Chosen when set and not "None".
        return !v.empty() && v != "None";
    };
    auto premium = [&cd](const char* key) {
        const std::string v = cd.get(key);
        // A premium counts when set and not "0.0" or "0.00"; other zero texts, such as "0", count
        // as set.
        return !v.empty() && v != "0.0" && v != "0.00";
    };
    InsuranceFlags f;
    f.insurance = chosen("anCLifeInsD") || chosen("anAHInsD");
    f.levelLife = premium("anCLifeInsLPrm");
    f.decreasingLife = premium("anCLifeInsDPrm");
    f.disability = premium("anAHInsPrm");
    // Cash premiums only for the exact text "true".
    f.cashPremiums = cd.get("anInsPrmPdCshC") == "true";
    return f;
}

void PrintBDS::printPaymentData() {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    const std::string paymentType = get("anPmtTypD");
    // Without a payment type the whole section, its payment calculation and credit insurance
    // details print nothing.
    if (paymentType.empty()) return;
    const bool v4 = version == 4;

    report->setFont(kFont, 8);
    // One line per fee and per disbursement plus ten, and three more for version 4.
    keepLines(bdsData.fees.count() + bdsData.disbursements.count() + 10 + (v4 ? 3 : 0));
    printSectionBar(" Payment Data");
    newLine();

    report->clearTabs();
    report->setTab(kRowLeft, Justify::Center, 7.7);
    // The payment type and, when set, the pricing type are upper-cased into one centred heading:
    // "X LOAN (Y RATE)".
    std::string heading = boarding::upperAscii(paymentType + " LOAN");
    if (!get("prdPricingType").empty())
        heading += boarding::upperAscii(" (" + get("prdPricingType") + " RATE)");
    report->tab(heading);
    newLine();
    newLine();

    setMoneyColumns(boxline::Bottom);
    // Headings over the Financed and In Cash columns, underlined by setMoneyColumns(Bottom).
    printCells({"", "Financed", "", "", "In Cash", ""});
    newLine();
    // Seven cells: 0.75 + 2.5 = 3.25 in puts the two amounts at the Financed and In Cash columns
    // of setMoneyColumns.
    auto setAmounts = [this](int financedRule, int cashRule) {
        setCells(kRowLeft, {{0.75},
                            {2.5},
                            {0.75, Justify::Right, financedRule},
                            {0.25, Justify::Left, financedRule},
                            {1.25},
                            {0.75, Justify::Right, cashRule},
                            {0.25, Justify::Left, cashRule}});
    };
    setAmounts(0, 0);
    printCells({"", "LOAN AMOUNT:"});
    // The loan amount prints in the Financed column.
    printBoldTab(dollars(get("anLoanAmt")));
    newLine();

    // Ten cells for the fee rows. The first five add up to 3.25 in, so the sixth cell is the
    // Financed column and the ninth the In Cash column.
    setCells(kRowLeft, {{0.3},
                        {0.3},
                        {0.15},
                        {0.5},
                        {2.0},
                        {0.75, Justify::Right},
                        {0.25},
                        {1.25},
                        {0.75, Justify::Right},
                        {0.25}});
    double inCash = 0;
    report->setBold(true);
    const int feeCount = bdsData.fees.count();
    for (int i = 0; i < feeCount; ++i) {
        const XMap fee(bdsData.fees.items[size_t(i)]);
        report->tab("");
        // Version 4 marks the last fee "Calc" in the second cell, in regular weight, and keeps the
        // other values bold.
        if (v4 && i == feeCount - 1) {
            report->setBold(false);
            report->tab("Calc");
            report->setBold(true);
        } else {
            report->tab("");
        }
        // Three more cells, two empty ones and the description, put the description in the fifth
        // cell.
        printCells({"", "", fee.get("anFeeDesc")});
        // A fee whose flag is the exact text "true" prints as financed and is not summed here; any
        // other fee goes to the ninth cell and is added to inCash.
        if (fee.get("anFeeFinC") == "true") {
            report->tab(dollars(fee.get("anFeeAct")));
        } else {
            printCells({"", "", "", dollars(fee.get("anFeeAct"))});
            inCash += repUtil.amountValue(fee.get("anFeeAct"));
        }
        newLine();
    }
    report->setBold(false);

    const InsuranceFlags flags = insuranceFlags();
    // The premium lines print only when insurance is chosen and at least one premium is set.
    if (flags.insurance && flags.anyPremium()) {
        setCells(kRowLeft, {0.3, 0.3, 0.15, 2.5});
        // Version 4 heads the first two cells "Qual" and "Code" over the codes printed on each
        // premium line.
        printCells({v4 ? "Qual" : "", v4 ? "Code" : "", "", "CREDIT INSURANCE:"});
        newLine();
        setCells(kRowLeft, {{0.3, Justify::Center},
                            {0.3, Justify::Center},
                            {0.15},
                            {0.3},
                            {2.2},
                            {0.75, Justify::Right},
                            {0.25},
                            {1.25},
                            {0.75, Justify::Right},
                            {0.25}});
        struct Premium {
            bool set;
            const char* label;
            const char* key;
            const char* code1;
            const char* code2;
        };
        // Each premium prints only when its flag is set; version 4 shows each row's two code texts
        // in the first two cells.
        const Premium premiums[] = {{flags.levelLife, "Level Life:", "anCLifeInsLPrm", "", ""},
                                    {flags.decreasingLife, "Decreasing Life:", "anCLifeInsDPrm", "3", "2"},
                                    {flags.disability, "Disability:", "anAHInsPrm", "4", "2"}};
        for (const Premium& p : premiums) {
            if (!p.set) continue;
            printCells({v4 ? p.code1 : "", v4 ? p.code2 : "", "", "", p.label});
            // Premiums paid in cash skip three cells to the In Cash column and are added to
            // inCash; otherwise the amount lands in the Financed column.
            if (flags.cashPremiums) {
                printCells({"", "", ""});
                inCash += repUtil.amountValue(get(p.key));
            }
            printBoldTab(dollars(get(p.key)));
            newLine();
        }
    }

    // The note amount row has rules on top of both amount columns: the financed amount comes from
    // anTtlFinAmt, the cash amount is the sum of cash fees and cash premiums.
    setAmounts(boxline::Top, boxline::Top);
    printCells({"", "NOTE AMOUNT:"});
    printBoldTab(dollars(get("anTtlFinAmt")));
    // Two cells step past the Financed amount's spacer and the 1.25 in gap to the In Cash column.
    printCells({"", ""});
    printBoldTab("$" + repUtil.formatAmount(inCash));
    report->tab("");
    newLine();

    // The cells are set first, then an empty line before the total interest line.
    setCells(kRowLeft,
             {{0.3, Justify::Center}, {0.3, Justify::Center}, {0.15}, {2.5}, {0.75, Justify::Right}});
    newLine();
    // Version 4 puts "1" in both code cells of the total interest line.
    printCells({v4 ? "1" : "", v4 ? "1" : "", "", "TOTAL INTEREST:"});
    printBoldTab(dollars(get("anTtlInt")));
    newLine();
    // 0.75 + 2.5 in again keeps the total of payments under the Financed column.
    setCells(kRowLeft, {{0.75}, {2.5}, {0.75, Justify::Right}});
    printCells({"", "TOTAL OF PAYMENTS:"});
    printBoldTab(dollars(get("anTtlPmt")));
    newLine();
    newLine();

    // The heading prints on the cells of the total of payments line.
    printCells({"", "DISBURSEMENTS:"});
    newLine();
    // 0.4 + 0.75 + 4.75 = 5.9 in puts each disbursement amount in the In Cash column.
    setCells(kRowLeft, {{0.75}, {4.75}, {0.75, Justify::Right}, {0.25}});
    double disbursed = 0;
    report->setBold(true);
    // Disbursements print without the forwarding account, which only the initial disbursements
    // show.
    for (const std::string& text : bdsData.disbursements.items) {
        const XMap item(text);
        printCells({"", "   " + boarding::disbursementText(item, false), dollars(item.get("dsbAmt")), ""});
        disbursed += repUtil.amountValue(item.get("dsbAmt"));
        newLine();
    }
    report->setBold(false);
    // The disbursed total sits under the In Cash column with a rule on top; five empty cells lead
    // to it.
    setAmounts(0, boxline::Top);
    printCells({"", "", "", "", ""});
    printBoldTab("$" + repUtil.formatAmount(disbursed));
    report->tab("");
    newLine();

    // The payment calculation starts on the cells still set from the disbursement total line.
    printPaymentCalculation();
    // Credit insurance details print whenever insurance is chosen, even when no premium is set.
    if (flags.insurance) printCreditInsurance(flags);
    newLine();
}

void PrintBDS::printPaymentCalculation() {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    const bool v4 = version == 4;

    // Still on the cells of the disbursement total line.
    keepLines(7);
    printCells({"", "PAYMENT CALCULATION:"});
    newLine();
    // Six cells: count, amount and due text fill the third, fourth and sixth.
    setCells(kRowLeft, {{0.75}, {0.3}, {0.75, Justify::Center}, {0.75, Justify::Right}, {0.5}, {4.0}});
    printCells({"", "", "No of Pymts", "Amount", "", "Due"});
    newLine();

    auto paymentLine = [this](const std::string& count, const std::string& amountText,
                              const std::string& due) {
        printCells({"", "", count, amountText, "", due});
    };
    // One interest line: the minimum to maximum interest payment, the period from the given key
    // and the first interest date. Types 3 and 4 read the period from different keys.
    auto interestLine = [&](const char* periodKey) {
        paymentLine(get("anIntNumPmt"), amount(get("anMinIntPmt")) + " - " + amount(get("anMaxIntPmt")),
                    "Interest " + get(periodKey) + " beginning on " + get("anInt1stPmtDt"));
    };
    const std::string typeCode = get("anPmtTypR");
    // A count that is not a number reads as 0, which prints no regular payment lines.
    const int payments = repUtil.strToIntDef(get("anNumPmt"), 0);
    report->setBold(true);
    // Type "2" prints one balloon payment due on the due date.
    if (typeCode == "2") {
        paymentLine("1", amount(get("anBalloonPmt")), "One Payment due on " + get("anDueDt"));
    } else if (typeCode == "3") {
        interestLine("anPmtPrdD");
        newLine();
        paymentLine("1", amount(get("anBalloonPmt")), "On " + get("anDueDt"));
    } else if (typeCode == "4") {
        interestLine("anIntPmtPrdD");
        newLine();
        if (payments >= 2) {
            // The principal line counts one payment less than anNumPmt, for the final line below:
            // 12 payments print 11 and then 1.
            paymentLine(std::to_string(payments - 1), amount(get("anPmtAmt")),
                        "Principal " + get("anPmtPrdD") + " beginning on " + get("an1stPmtDt"));
            newLine();
        }
        paymentLine("1", amount(get("anBalloonPmt")), "Final payment due " + get("anDueDt"));
        newLine();
    } else if (typeCode == "5") {
        const int n = bdsData.payments.count();
        for (int i = 0; i < n; ++i) {
            const XMap item(bdsData.payments.items[size_t(i)]);
            std::string due;
            // Only the last item with a count of "1" reads as the final payment; a covers text of
            // "Both" leaves the covers word out.
            if (item.get("irrNumPmt") == "1" && i == n - 1) {
                due = "Final payment due " + item.get("irr1stPmtDt");
            } else {
                const std::string covers = item.get("irrPrnIntD");
                due = (covers == "Both" ? std::string() : covers + " ") + item.get("irrPmtPrdD") +
                      " beginning " + item.get("irr1stPmtDt");
            }
            paymentLine(item.get("irrNumPmt"), dollars(item.get("irrPmt")), due);
            newLine();
        }
    } else if (payments >= 2) {
        const std::string period = get("anPmtPrdD");
        // Version 4 counts every payment and adds no final line; the others count one less and add
        // the balloon line: 36 payments give "35" and then "1".
        paymentLine(std::to_string(v4 ? payments : payments - 1), amount(get("anPmtAmt")),
                    period.empty() ? get("an1stPmtDt") : period + " beginning " + get("an1stPmtDt"));
        newLine();
        if (!v4) {
            // The last line ends below, without a blank line after it.
            paymentLine("1", amount(get("anBalloonPmt")), "Final Payment due " + get("anDueDt"));
        }
    }
    report->setBold(false);
    // Ends the last payment line where the branch above left it open, and gives a blank line where
    // the branch ended its own.
    newLine();

    // Term lines put their label in the third cell and their value, bold, in the fourth.
    setCells(kRowLeft, {0.75, 0.3, 1.75, 1.4, 0.1, 0.8, 0.8});
    auto term = [this](const char* label, const std::string& value) {
        printCells({"", "", label});
        printBoldTab(value);
    };
    term("Interest Method:", get("anIntAccD"));
    newLine();
    term("Disbursement Date", get("anDisbDt"));
    if (v4) {
        printCells({"", "Accrual Day:"});
        // Version 4 adds the disbursement date's day of the month as the accrual day.
        printBoldTab(dayOfMonth(get("anDisbDt")));
    }
    newLine();
    term("Due Date:", get("anDueDt"));
    newLine();
    // The amortization period prints only when set.
    if (!get("anAmortPrd").empty()) {
        term("Periods to Amortize:", get("anAmortPrd"));
        newLine();
    }

    // The blank line, the heading and the rate line stay together on one page.
    keepLines(3);
    newLine();
    setCells(kRowLeft, {0.75, 2.5});
    printCells({"", "INTEREST SELECTION:"});
    newLine();
    setCells(kRowLeft, {0.75, 0.3, 1.75, 2.0});
    printCells({"", "", "Interest Rate:"});
    // The rate shows with three decimals.
    printBoldTab(repUtil.decimalsText(get("anIntRate"), 3));
    newLine();
}

void PrintBDS::printCreditInsurance(const InsuranceFlags& flags) {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    const bool v4 = version == 4;
    const std::string party1 = get("anAtInsPrty"), party2 = get("anCoatInsPrty");
    // Number of premiums set, from 0 to 3.
    const int premiums = int(flags.levelLife) + int(flags.decreasingLife) + int(flags.disability);
    // Four fixed lines, one blank line before the parties when any is set, one line per party, one
    // blank line before the premiums when any is set, one line per premium, plus one. Two parties
    // and two premiums give 4 + 1 + 2 + 1 + 2 + 1 = 11.
    keepLines(4 + int(!party1.empty() || !party2.empty()) + int(!party1.empty()) + int(!party2.empty()) +
              int(premiums > 0) + premiums + 1);
    newLine();

    setCells(kRowLeft, {0.75, 2.5});
    printCells({"", "CREDIT INSURANCE:"});
    newLine();
    setCells(kRowLeft, {0.75, 0.3, 1.75, 2.0});
    printCells({"", "", "Credit Insurance Information:"});
    newLine();
    setCells(kRowLeft, {0.75, 0.3, 1.75, 0.4, 1.5, 1.0});
    printCells({"", "", "Insurance State:"});
    printBoldTab(get("anInsSt"));
    report->tab("Insurance Coverage Basis:");
    printBoldTab(get("anInsCov"));
    newLine();

    if (!party1.empty() || !party2.empty()) {
        newLine();
        setCells(kRowLeft, {0.75, 0.3, 1.75, 4.0});
        // Each party prints on its own line and only when set, so party 2 alone prints without
        // party 1.
        for (const auto& [label, party] :
             {std::pair{"Insured Party 1:", party1}, {"Insured Party 2:", party2}}) {
            if (party.empty()) continue;
            printCells({"", "", label});
            printBoldTab(party);
            newLine();
        }
    }

    // Version 4 adds three cells for the accrual day.
    if (v4)
        setCells(kRowLeft, {0.75, 0.3, 1.75, 0.6, 0.8, 0.1, 0.8, 0.8, 0.1, 0.7, 0.8});
    else
        setCells(kRowLeft, {0.75, 0.3, 1.75, 0.6, 0.8, 0.1, 0.8, 0.8});
    // A blank line before the premium lines, only when any premium is set.
    if (premiums > 0) newLine();
    // Coverage accrues from the 15th day after disbursement.
    XIDate accrual(get("anDisbDt"));
    accrual.addDays(15);
    // The day of the month of disbursement date plus 15 days, printed by version 4 as each
    // premium's accrual day.
    const std::string accrualDay = dayOfMonth(accrual.toDisplay());
    struct Premium {
        bool set;
        const char* label;
        const char* amountKey;
        const char* choiceKey;
        const char* endKey;
    };
    const Premium rows[] = {
        {flags.levelLife, "Level Life Premium:", "anCLifeInsLPrm", "anCLifeInsD", "anCLifeInsLEndDt"},
        {flags.decreasingLife, "Decreasing Life Premium:", "anCLifeInsDPrm", "anCLifeInsD",
         "anCLifeInsDEndDt"},
        {flags.disability, "Disability Premium:", "anAHInsPrm", "anAHInsD", "anAHInsEndDt"},
    };
    for (const Premium& p : rows) {
        if (!p.set) continue;
        printCells({"", "", p.label});
        // Amount without "$", then the coverage choice in parentheses, then an empty cell, all
        // bold.
        printBoldCells({amount(get(p.amountKey)), " (" + get(p.choiceKey) + ")", ""});
        report->tab("Expiration Date:");
        printBoldTab(get(p.endKey));
        if (v4) {
            printCells({"", "Accrual Day:"});
            printBoldTab(accrualDay);
        }
        newLine();
    }
}

void PrintBDS::printFeesAndCharges() {
    // Skipped for a payment type text of two or more characters. With an empty type the Payment
    // Data section printed nothing, so the fees show here instead.
    if (bdsData.classificationData.get("anPmtTypD").size() >= 2) return;
    const int n = bdsData.fees.count();
    report->setFont(kFont, 8);
    keepLines(n + 3);
    printSectionBar(" Fees and Charges");
    // With no fees, one line says so and the section ends.
    if (n == 0) {
        newLine();
        setCells(kRowLeft, {8.0});
        report->tab("No Fees and Charges");
        newLine();
        newLine();
        return;
    }
    // Headings over the Financed and In Cash columns, underlined.
    setMoneyColumns(boxline::Bottom);
    printCells({"", "Financed", "", "", "In Cash", ""});
    newLine();

    // 0.75 + 0.05 + 2.45 = 3.25 in puts the fourth cell in the Financed column and the seventh in
    // the In Cash column.
    setCells(
        kRowLeft,
        {{0.75}, {0.05}, {2.45}, {0.75, Justify::Right}, {0.25}, {1.25}, {0.75, Justify::Right}, {0.25}});
    // Both columns are summed here, unlike Payment Data, which sums only the cash side.
    double financed = 0, cash = 0;
    report->setBold(true);
    for (const std::string& text : bdsData.fees.items) {
        const XMap fee(text);
        printCells({"", "", fee.get("anFeeDesc")});
        // Only the exact text "true" makes a fee financed; any other value, empty included, counts
        // as cash.
        if (fee.get("anFeeFinC") == "true") {
            report->tab(dollars(fee.get("anFeeAct")));
            financed += repUtil.amountValue(fee.get("anFeeAct"));
        } else {
            printCells({"", "", "", dollars(fee.get("anFeeAct"))});
            cash += repUtil.amountValue(fee.get("anFeeAct"));
        }
        newLine();
    }
    report->setBold(false);
    newLine();

    setMoneyColumns(boxline::Top);
    // Totals under both columns, with rules on top, on the setMoneyColumns cells.
    printBoldCells({"", "$" + repUtil.formatAmount(financed), "", "", "$" + repUtil.formatAmount(cash), ""});
    newLine();
    newLine();
}

void PrintBDS::printDebtProtection() {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    report->setFont(kFont, 8);
    keepLines(4);
    printSectionBar(" Debt Protection");
    // The same four cells serve all three pair lines.
    setCells(kRowLeft, {1.0, 1.5, 1.0, 1.2});
    // A blank line after the bar, before the first pair.
    newLine();
    printPair("Coverage Selection:", get("anCLifeInsD"));
    printPair("Plan:", get("anCLifeInsTypD"));
    newLine();
    printPair("Insured Amount:", dollars(get("anCLifeInsDAmt")));
    printPair("End Coverage Date:", get("anCLifeInsDEndDt"));
    newLine();
    printPair("Cost:", dollars(get("anCLifeInsDPrm")));
    printPair("Cost Per Day:", dollars(get("anCLifeInsDCst")));
    newLine();
    newLine();
}

void PrintBDS::printInitialDisbursements() {
    // The same skip rule as Fees and Charges; with no disbursements the section prints nothing.
    if (bdsData.classificationData.get("anPmtTypD").size() >= 2) return;
    const int n = bdsData.disbursements.count();
    if (n == 0) return;
    report->setFont(kFont, 8);
    keepLines(n + 3);
    printSectionBar(" Initial Disbursements");
    boarding::printInitialDisbursementRows(*report, kRowLeft, bdsData.disbursements, repUtil,
                                           [this] { newLine(); });
}

// --- officer comments ---

void PrintBDS::printOfficerComments() {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    const bool v7 = version == 7;
    constexpr double kLeft = 0.25;

    report->setFont(kFont, 10);
    // One line per reason plus eight, two fewer for version 2; version 7 adds one line per
    // stipulation and a heading. Three reasons and two stipulations in version 7 keep 3 + 8 + 3 =
    // 14.
    keepLines(bdsData.reasons.count() + 8 - (version == 2 ? 2 : 0) +
              (v7 ? bdsData.stipulations.count() + 1 : 0));
    printSectionBar(" Officer Comments");

    setCells(kLeft, {0.6, 1.5, 0.3, 1.1, 0.4, 4.0});
    printPair("Decision:", get("dcDcsn"));
    printPair("Date:", get("dcDcsnDt"));
    printPair("Basis:", get("dcBasis"));
    newLine();
    // Version 7 shows the current status on a line of its own.
    if (v7) {
        setCells(kLeft, {0.6, 3.0});
        printPair("Status:", get("currentStatus"));
        newLine();
    }
    // Version 1 shows the primary and secondary sources of repayment.
    if (version == 1) {
        setCells(kLeft, {1.55, 5.0});
        printPair("Primary Source of Repayment:", get("anSrcRepmtD"));
        newLine();
        setCells(kLeft, {1.55, 5.0});
        printPair("Secondary Source of Repayment:", get("anSecSrcRepmtD"));
        newLine();
    }

    // Each table's records are sorted as records, then printed one row per text line.
    auto printRows = [this](const std::vector<std::vector<std::string>>& rows) {
        // Every row prints in bold; the headings above are in regular weight.
        report->setBold(true);
        for (const auto& row : rows) {
            for (const std::string& cell : row)
                report->tab(cell);
            newLine();
        }
        report->setBold(false);
    };

    setCells(kLeft, {7.5});
    report->tab(countHeading("Reason", bdsData.reasons.count()));
    newLine();
    setCells(kLeft, {{0.6, Justify::Center}, {0.4}, {6.25}});
    printCells({"Type", "Code", "Reason"});
    newLine();
    std::vector<std::vector<std::string>> reasons;
    for (const std::string& text : bdsData.reasons.items) {
        const XMap r(text);
        // Type, code and reason text form the sort fields, in that order.
        reasons.push_back({r.get("type"), r.get("code"), r.get("rsn")});
    }
    sortRecords(reasons);
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : reasons) {
        // A reason's text is itself a list of lines.
        const XVector lines(r[2]);
        // A text that gives no lines prints as it came, in one row.
        if (lines.count() == 0) {
            rows.push_back(r);
            continue;
        }
        // The first line carries type and code; later lines put a single blank in those cells.
        for (int i = 0; i < lines.count(); ++i)
            rows.push_back({i == 0 ? r[0] : " ", i == 0 ? r[1] : " ", lines.items[size_t(i)]});
    }
    printRows(rows);
    newLine();

    setCells(kLeft, {7.5});
    report->tab(countHeading("Comment", bdsData.comments.count()));
    newLine();
    setCells(kLeft, {{0.6, Justify::Center}, {1.0, Justify::Center}, {0.6}, {6.05}});
    printCells({"Type", "Date", "User", "Comment"});
    newLine();
    std::vector<std::vector<std::string>> comments;
    for (const std::string& text : bdsData.comments.items) {
        const XMap c(text);
        comments.push_back({c.get("cmtTypD"), c.get("cmtDt"), c.get("cmtUser"), c.get("cmtA")});
    }
    sortRecords(comments);
    rows.clear();
    int plainTexts = 0;
    for (const auto& c : comments) {
        std::string date = c[1];
        // A 19-character date with ":" at position 16, like "YYYY-MM-DD hh:mm:ss", is cut to its
        // first 16 characters, dropping the seconds.
        if (date.size() == 19 && date[16] == ':') date.resize(16);
        const XVector lines(c[3]);
        if (lines.count() == 0) {
            // Comment texts travel as lists of lines; a plain text is not shown.
            if (!c[3].empty()) ++plainTexts;
            // The comment cell prints a single blank.
            rows.push_back({c[0], date, c[2], " "});
            continue;
        }
        // The first line carries type, date and user; later lines put a single blank in those
        // cells.
        for (int i = 0; i < lines.count(); ++i)
            rows.push_back(
                {i == 0 ? c[0] : " ", i == 0 ? date : " ", i == 0 ? c[2] : " ", lines.items[size_t(i)]});
    }
    // One notice covers all comments whose text was left out, with their count.
    if (plainTexts > 0)
        logDataNotice("Officer Comments: " + std::to_string(plainTexts) +
                      " comment text(s) sent as plain text, not as a list of lines, left out");
    printRows(rows);

    const int stipulations = bdsData.stipulations.count();
    // Stipulations print for version 7 only, and only when there are any.
    if (v7 && stipulations > 0) {
        newLine();
        setCells(kLeft, {7.5});
        report->tab(countHeading("Stipulation", stipulations));
        newLine();
        for (const std::string& text : bdsData.stipulations.items) {
            const XMap s(text);
            setCells(kLeft, {0.2, 6.0});
            report->tab("");
            printBoldTab(s.get("stpD"));
            newLine();
            // Each stipulation's stpA is a list of lines, each printed 0.4 in in from the left
            // edge, under the bold description.
            for (const std::string& line : XVector(s.get("stpA")).items) {
                setCells(kLeft, {0.4, 6.0});
                printCells({"", line});
                newLine();
            }
        }
        newLine();
    }
    newLine();
}

// --- additional provisions and the audit checklists ---

namespace {

bool auditBank(const std::string& bankName) {
    // The bank name must contain the audit bank's name as written; the case must match.
    return bankName.find(boardingtexts::kAuditBank) != std::string::npos;
}

} // namespace

void PrintBDS::printAdditionalProvisions() {
    const XMap& cd = bdsData.classificationData;
    auto get = [&cd](const char* key) { return cd.get(key); };
    const std::string fax = get("cpFax");

    report->setFont(kFont, 8);
    // 17 lines, 2 more for the fax line, and 26 or 21 more for the audit checklist of product type
    // 33 or 34 at the audit bank.
    int keep = 17 + (fax.empty() ? 0 : 2);
    if (auditBank(bdsData.bankName)) {
        if (get("anProdTypeD") == "33")
            keep += 26;
        else if (get("anProdTypeD") == "34")
            keep += 21;
    }
    keepLines(keep);
    printSectionBar(" Additional Provisions");

    // An employee loan is one whose flag starts with "t", such as "true".
    if (const std::string employee = get("!EmpLoan"); !employee.empty() && employee[0] == 't') {
        setCells(kRowLeft, {{1.1}, {2.75}, {1.25}, {2.5, Justify::Left, boxline::Bottom}});
        newLine();
        printBoldTab("BORROWER CODE:");
        // The Bank, Position/Title and Location/City cells are underlined for writing in.
        printCells({"If 1 through 8 provide the following information:", "Bank:", ""});
        newLine();
        printCells({"", "", "Position/Title:", ""});
        newLine();
        printCells({"", "", "Location/City:", ""});
        newLine();
    }
    newLine();

    setCells(kRowLeft, {1.0, 7.0});
    // Late charges print only when both the percentage and the grace period are set.
    if (!get("prdLateFeePct").empty() && !get("prdGrPrd").empty()) {
        printBoldTab("LATE CHARGES:");
        const std::string flat = get("prdLateFeePymt");
        std::string rule;
        // A flat amount whose value is not zero comes first. Percentage "5" and grace "10" with no
        // flat amount give "5% if the payment remains unpaid after 10 days or more."
        if (repUtil.amountValue(flat) != 0) rule = "Set up flat payment of $" + flat + ";  ";
        rule += get("prdLateFeePct") + "% if the payment remains unpaid after " + get("prdGrPrd") +
                " days or more.";
        report->tab(rule);
        newLine();
        if (get("prdNotApplicSPL") == "true") {
            printCells({"", "(DO NOT SET-UP IF A SINGLE PAY WITH NO INTERIM INTEREST PAYMENTS)."});
            newLine();
        }
        newLine();
    }

    setCells(kRowLeft, {1.95, 6.0});
    printBoldTab("DISHONORED CHECK CHARGE:");
    report->tab("$25.00");
    newLine();

    // The unsecured-loan certification prints only when there is no collateral.
    if (bdsData.collateral.count() == 0) {
        setCells(kRowLeft, {8.0});
        report->setBold(true);
        report->tab("DOCUMENTATION FOR CONSUMER UNSECURED:");
        newLine();
        newLine();
        for (const char* line : {"By initialing the gray 'Initials' box at the top of the first page of this "
                                 "Boarding Data, I certify "
                                 "that as per Section 77.31 of the Rules and Regulations",
                                 "applicable to Savings Banks, I am an Officer or Loan Representative of the "
                                 "Savings Bank, that the "
                                 "loan documentation pertaining to this loan is",
                                 "complete and that funding may be made on such loan."}) {
            report->tab(line);
            newLine();
        }
        report->setBold(false);
        newLine();
    }

    // Prints nothing unless the bank and product type call for a checklist.
    printAuditChecklist();
    newLine();

    setCells(kRowLeft, {1.95, 6.0});
    printBoldTab("PLEASE INITIAL!:");
    newLine();
    newLine();

    // Bottom rule for the write-in cells of the initials rows.
    const int line = boxline::Bottom;
    for (const auto& [first, second] :
         {std::pair{"Closed by:", "ALLTEL input:"}, {"Review:", "1st checkback:"}}) {
        // The same eleven cells for both rows: a label, an underlined initials cell, "Date:" and
        // an underlined date cell on each side.
        setCells(kRowLeft, {{0.6},
                            {0.5, Justify::Left, line},
                            {0.5},
                            {0.4},
                            {1.0, Justify::Left, line},
                            {0.25},
                            {0.75},
                            {0.5, Justify::Left, line},
                            {0.5},
                            {0.4},
                            {1.0, Justify::Left, line}});
        printCells({first, "", "", "Date:", "", "", second, "", "", "Date:", ""});
        newLine();
    }

    // The fax line prints only when cpFax is set; keepLines counted its two lines.
    if (!fax.empty()) {
        setCells(kRowLeft, {1.5, 4.0});
        newLine();
        printBoldTab("CONSUMER FAX NUMBER:");
        report->tab(fax);
        newLine();
    }
    newLine();
}

void PrintBDS::printAuditChecklist() {
    if (!auditBank(bdsData.bankName)) return;
    const std::string productType = bdsData.classificationData.get("anProdTypeD");
    const bool shareLoan = productType == "33";
    // Checklists exist only for product types "33" (share loan) and "34"; any other type prints
    // none.
    if (!shareLoan && productType != "34") return;

    // "_" a write-in line, " " a blank cell, "" an empty cell, nullptr the end of the
    // row; an item ending in "(fax)" shows that mark in bold.
    const char* const L = "_";
    // Rows past the fourth half-row leave the left half empty and list only right-side items.
    const std::vector<std::vector<const char*>> shareRows = {
        {L, "Application", L, L, "Note & disclosure (fax)", L},
        {L, "Financial Summary", L, L, "Assignment of Deposit Account", L},
        {L, "Copy of Drivers License", L, L, "Collateral Receipt", L},
        {L, "AMAI print screen (after interest pmt posted if renewal and", L, L,
         "Notice of Final Agreement (if loan amount > $50K)", L},
        {"", "applicable)", " ", nullptr},
        {L, "Miscellaneous Documentation", L, L, "Copy of Auto Debit (if applicable)", L},
        {"", "", "", L, "Boarding Data w/checklist (fax)", L},
        {"", "", "", L, "STI1 (after hold placed on CD)", L},
        {"", "", "", L, "STI5 (after hold placed on CD)", L},
    };
    // Rows ending in nullptr after three cells leave the right half empty.
    const std::vector<std::vector<const char*>> smallLoanRows = {
        {L, "Application", L, L, "Note & disclosure (fax)", L},
        {L, "Financial Summary", L, L, "Copy of Auto Debit (if applicable)", L},
        {L, "Credit Report (no delinquencies over 60 days in previous 6", L, L,
         "Boarding Data w/checklist and certification of loan", L},
        {"", "months)", " ", "", "documentation (fax)", " "},
        {L, "Verification of Employment", L, nullptr},
        {L, "Copy of Drivers License", L, nullptr},
        {L, "AMAI Print Screen (after interest pmt posted if renewal and", L, nullptr},
        {"", "applicable)", " ", nullptr},
        {L, "Miscellaneous Documentation", L, nullptr},
    };

    newLine();
    // The final review comes first, then the heading, the table and the fax note.
    printFinalReview(shareLoan);
    newLine();
    setCells(kRowLeft, {6.0});
    printBoldTab(shareLoan ? "SHARE LOAN AUDIT & DOCUMENTATION CHECKLIST"
                           : "SMALL CONSUMER LOAN AUDIT & DOCUMENTATION CHECKLIST");
    newLine();
    newLine();
    printAuditTable(shareLoan ? shareRows : smallLoanRows);
    // The small-loan note gets a blank line before it.
    if (shareLoan) {
        printChecklistNote("NOTE: *Documents marked \"fax\" should be faxed to");
    } else {
        newLine();
        printChecklistNote("NOTE: *Documents marked (fax) should be faxed to");
    }
}

void PrintBDS::printChecklistNote(const std::string& text) {
    setCells(kRowLeft, {6.0});
    // The note ends with the fax number and a period.
    report->tab(text + " " + std::string(boardingtexts::kAuditFaxNumber) + ".");
    newLine();
}

void PrintBDS::printFinalReview(bool shareLoan) {
    auto heading = [this](const char* text) {
        setCells(kRowLeft, {6.0});
        printBoldTab(text);
        newLine();
    };
    auto item = [this](const char* text) {
        // An underlined 0.4 in check cell, then the item's text.
        setCells(kRowLeft, {{0.4, Justify::Left, boxline::Bottom}, {6.0}});
        printCells({" ", text});
        newLine();
    };
    // A sub-item ends at the current position, for the row whose text goes on after it.
    auto subItem = [this](const char* text, double width, bool end = true) {
        // An empty 0.4 in indent, then an underlined check cell, then the text.
        setCells(kRowLeft, {{0.4}, {0.4, Justify::Left, boxline::Bottom}, {width}});
        printCells({"", " ", text});
        if (end) newLine();
    };
    heading("FINAL REVIEW");
    item("Officer has initialed:");
    subItem("the top right hand corner of the note", 5.0);
    subItem("the \"Initials\" box in the top right hand corner of the Boarding Data", 5.0);
    if (!shareLoan) {
        item("Note is signed by borrower");
        item("If renewal of HVB loan, interest has been collected and posted");
        // The small-loan review has two more items and no amount, term or rate rules.
        return;
    }
    item("Amount:");
    subItem("Maximum is $95,000 (subject to loan approval limits)", 5.0);
    subItem("Minimum is $500.", 5.0);
    item("Term:");
    subItem("Maximum is 365 days or the maturity date of the CD, whichever is less (maturity of loan cannot "
            "exceed "
            "that of the CD)",
            7.0);
    subItem("Minimum is 90 days and rate is adjusted to 5% above CD rate.  Branch Administrator approval "
            "required "
            "for terms of 45 days or less.",
            7.0);
    item("Loan Rate:");
    // The rate sub-item's line stays open so "or" can follow in bold at the current position, then
    // the rest in regular weight.
    subItem("2% above the CD rate ", 7.0, false);
    report->setBold(true);
    report->print("or");
    report->setBold(false);
    report->print(" 5% whichever is greater (if loan maturity > 90 days)");
    newLine();
    subItem("up to 5% above CD rate (if loan maturity > 90 days)", 7.0);
    item("Note and Assignment are signed by Borrower(s)");
    item("If renewal of HVB loan, interest has been collected and posted");
    item("Hold has been placed on CD(s)");
}

void PrintBDS::printAuditTable(const std::vector<std::vector<const char*>>& rows) {
    // The two dividing rules run down the gap between the halves, at 0.08 and 0.105 in
    // right of the middle of its first cell. They are drawn row by row from the heading
    // down, and begin anew under the header of a page the table runs on to.
    constexpr double kGapMiddle = 4.15 + 0.05;
    int rulePage = 0;
    double ruleY = 0;
    // Each call draws both rules from the last recorded height down to the current one, but only
    // when still on the same page; on a new page it only records the start.
    auto extendRules = [&] {
        const double y = report->yPos();
        if (report->pageNumber() == rulePage) {
            for (double dx : {0.08, 0.105}) {
                report->moveTo(kGapMiddle + dx, ruleY);
                report->lineTo(kGapMiddle + dx, y);
            }
        }
        rulePage = report->pageNumber();
        ruleY = y;
    };
    enum Role { Check, Item, Audit };
    // Cells 1 and 4 are the item texts, the only ones that get the bold "(fax)" mark.
    const Role roles[] = {Check, Item, Audit, Check, Item, Audit};
    const double widths[] = {0.4, 2.75, 0.6, 0.4, 2.5, 0.6};

    // Heading row: bold, no lines.
    report->clearTabs();
    // The heading row's cells follow the same widths as the rows below, with the 0.1 and 0.2 in
    // gap cells after the third.
    report->setTab(kRowLeft, Justify::Left, 0.4);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 2.75);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.6);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.1);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.2);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.4);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 2.5);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.6);
    report->setBold(true);
    // Four cells up to and including the first gap cell, then the rules start at the heading line,
    // then the rest of the heading.
    printCells({"", "Left Side of File", "Audit", ""});
    extendRules();
    printCells({"", "", "Right Side of File", "Audit"});
    report->setBold(false);
    newLine();

    for (const auto& row : rows) {
        report->clearTabs();
        for (size_t c = 0; c < 6; ++c) {
            // Only "_" cells are underlined; "", " ", nullptr and cells past the end of the row
            // have no rule.
            const bool line = c < row.size() && row[c] != nullptr && std::string(row[c]) == "_";
            report->setTab(c == 0 ? kRowLeft : PageWriter::TabAfterPrevious, Justify::Left, widths[c], 0,
                           line ? boxline::Bottom : 0);
            // The two gap cells follow the third cell.
            if (c == 2) {
                report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.1);
                report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 0.2);
            }
        }
        for (size_t c = 0; c < row.size() && row[c] != nullptr; ++c) {
            std::string text = row[c];
            // A write-in cell prints a single blank, so the underline shows with no text.
            if (text == "_") text = " ";
            // An item ending in "(fax)" prints its text without the mark, then the mark in bold at
            // the current position.
            if (roles[c] == Item && text.ends_with("(fax)")) {
                report->tab(text.substr(0, text.size() - 5));
                report->setBold(true);
                report->print("(fax)");
                report->setBold(false);
            } else {
                report->tab(text);
            }
            // After the third cell come the first gap cell, the rules extended to this row, then
            // the second gap cell.
            if (c == 2) {
                printCells({""});
                extendRules();
                printCells({""});
            }
        }
        // Rows that end before their third cell still extend the rules down to them.
        if (row.size() < 3 || row[2] == nullptr) extendRules();
        newLine();
    }
}

} // namespace qv::reports
