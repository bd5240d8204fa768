/*
 * Builds a legal-size loan boarding report: a CIF block with up to four borrowers and four
 * collateral owners, a loan quote block, then one product section chosen by the product type. Both
 * entry points hand rfPrintBSV to ReportFrame, which runs it against a PageWriter. rfPrintBSV
 * stores that writer in report and a local PageFlow in flow. Helpers print cells through report
 * and advance lines through flow, so they can only run during that call. The PageFlow calls back
 * into printPageHeader for headers, which repeats sectionTitle as a continuation line and records
 * where the header ended. Each block first sets its tab stops and then writes one cell per stop;
 * product sections print numbered entry rows filled from loan, contract, applicant and collateral
 * data or fixed text.
 */
#include "reports/customer/Printbsv.h"

#include <algorithm>
#include <string>
#include <utility>

#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"
#include "reports/customer/Customertexts.h"
#include "xlib/Xidate.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

// Every setFont call in this report uses this one face; only the point size changes between calls.
constexpr const char* kFont = ReportFrame::kFontName;
constexpr double kLeft = 0.4;       // first stop of every block
constexpr double kTitleWidth = 7.7; // the centred heading stop
// Legal paper in portrait orientation, shared by the buffer and the file entry points.
const ReportFrame::PageSetup kPageSetup{true, "LEGAL", platform::Orientation::Portrait};

// Street line: number, then each part after one blank, box and route parts spelt out.
std::string streetLine(const RepUtil& u, const XMap& m) {
    // Example: number 12, name Main and suffix St give "12 Main St". A PO box of 40 adds " PO BOX
    // 40", and a box number is written with the shorter " Box " label.
    std::string s = m.get("atStrNum");
    for (const char* key :
         {"atStrPreDirD", "atStrName", "atPostDirD", "atStrSuffixD", "atSecAddrTypeD", "atSecAddrRge"})
        s += u.prefixSpace(m.get(key));
    if (const std::string box = m.get("atPOBox"); !box.empty()) s += " PO BOX " + box;
    s += u.prefixSpace(m.get("atRtTypeD"));
    s += u.prefixSpace(m.get("atRtNum"));
    if (const std::string box = m.get("atBxNum"); !box.empty()) s += " Box " + box;
    return s;
}

// Example: Albany, NY, 12207 and 1234 give "Albany, NY 12207-1234". The comma and state appear
// only when the state is non-empty, the hyphen only when the plus-four part is non-empty, and the
// ZIP block only when the joined ZIP is non-empty.
std::string cityStateZip(const std::string& city, const std::string& state, const std::string& zip,
                         const std::string& zipPlus) {
    std::string s = city;
    if (!state.empty()) s += ", " + state;
    const std::string fullZip = zipPlus.empty() ? zip : zip + "-" + zipPlus;
    if (!fullZip.empty()) s += " " + fullZip;
    return s;
}

// The CIF block has four columns; people past them are named in one log line.
void logLeftOut(unsigned count, const char* what) {
    // Four or fewer people log nothing. With 6 borrowers the notice reads "2 borrower(s) after the
    // 4th left out".
    if (count > 4)
        logDataNotice("PrintBSV: " + std::to_string(count - 4) + " " + what + "(s) after the 4th left out");
}

// Turns a flag into the single letter Y or N that the entry rows print.
std::string yn(bool yes) {
    return yes ? "Y" : "N";
}

} // namespace

PrintBSV::PrintBSV() = default;

PrintBSV::~PrintBSV() = default;

// Buffer entry point: ReportFrame runs rfPrintBSV with the legal portrait setup and fills buffer.
// Its int result is returned unchanged.
int PrintBSV::dllPrintBSVReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, kPageSetup, &PrintBSV::rfPrintBSV);
}

// File entry point with the same page setup and the same body, so both outputs come from
// rfPrintBSV.
void PrintBSV::printBSVReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, kPageSetup, &PrintBSV::rfPrintBSV, "printBSVReport");
}

void PrintBSV::rfPrintBSV(PageWriter& w) {
    // All printing helpers write through report, so it must point at this writer before any of
    // them runs.
    report = &w;
    // The PageFlow lives on this stack frame and calls printPageHeader whenever it needs a header.
    // nextLine dereferences flow, so any helper that advances a line must run inside this method.
    PageFlow pages(w, [this](bool) { printPageHeader(); }, {-1, true});
    flow = &pages;
    // Data must be loaded before the pointers below are taken into it and before the borrower
    // count is read.
    ReportFrame::loadData(*this);
    classData = &data.classificationData;
    contractData = &data.contractData;
    // Cached once. The CIF loops and the income total index data.borrowers.items from 0 up to this
    // count.
    borrowerCount = unsigned(data.borrowers.count());

    // owners is rebuilt on every run. Each owner entry of each collateral item is kept, in
    // collateral order, when its OnrIsR field is exactly "1".
    owners.clear();
    for (const std::string& item : data.collateral.items) {
        const XMap collateral(item);
        const XVector list(collateral.get("owners"));
        for (const std::string& owner : list.items)
            if (XMap(owner).get("OnrIsR") == "1") owners.add(owner);
    }
    ownerCount = unsigned(owners.count());

    // Reset first, so a run with no Applicant borrower leaves it empty instead of holding an
    // earlier run's applicant. borrowerMap is only scratch here and ends up holding the last
    // borrower examined.
    applicantMap = XMap();
    for (const std::string& item : data.borrowers.items) {
        borrowerMap.fromString(item);
        // Only the first borrower whose type reads exactly Applicant is copied; any later
        // applicants are ignored.
        if (borrowerMap.get("atBwrTypD") == "Applicant") {
            applicantMap.fromString(item);
            break;
        }
    }

    // Body text starts at 12 point before the first header is requested.
    w.setFont(kFont, 12);
    flow->header(true);
    printCIF();
    printLoanQuote();

    // The product type picks the section: "2" and "10" are indirect installment, "12" to "14" are
    // direct installment, "7" is ODP and "8" is HELOC. Any other type ends the report after the
    // loan quote.
    const std::string type = loan("anProdTypeD");
    const bool indirect = type == "2" || type == "10";
    const bool direct = type == "12" || type == "13" || type == "14";
    if (indirect || direct || type == "7" || type == "8") {
        // A page that holds only its header already is the section's page.
        if (w.pageNumber() != headerPage || w.yPos() != headerY) {
            // Page break before a product section, followed by the same header request that was
            // made before the CIF block.
            w.newPage();
            flow->header(true);
        }
        if (indirect)
            printIndirectInstallment();
        else if (direct)
            printDirectInstallment();
        else if (type == "7")
            printODP();
        else
            printHELOC();
    }
    // The closing line feed starts no page of its own.
    flow->end();
    nextLine();
    // Cleared because pages goes out of scope on return, so flow must not outlive this call.
    flow = nullptr;
}

// --- frame ---

void PrintBSV::printPageHeader() {
    // The page cell reads "Page 3 - Application #A17" when a reference id exists and just "Page 3"
    // otherwise. The printed time is passed to the stamp with it.
    std::string pageCell = "Page " + std::to_string(report->pageNumber());
    if (const std::string ref = loan("anRefId"); !ref.empty()) pageCell += " - Application #" + ref;
    ReportFrame::printPageStamp(*report, pageCell, "Printed: " + util.nowText());
    // Each centred line is printed bold. It writes an empty cell first so the text lands on the
    // next stop, and ends with its own line feed.
    auto centred = [this](const std::string& text) {
        report->setBold(true);
        report->tab("");
        report->tab(text);
        nextLine();
    };
    report->setFont(kFont, 14);
    centred(data.bankName);
    report->setFont(kFont, 10);
    nextLine();
    report->setFont(kFont, 14);
    centred(request->getTitle());
    // sectionTitle is set only by startSection and cleared by the CIF and loan quote blocks. So
    // the "(cont.)" line appears only on pages that follow the start of a product section.
    if (!sectionTitle.empty()) {
        report->setFont(kFont, 12);
        nextLine();
        centred(sectionTitle + " (cont.)");
    }
    // The date range is printed only when a start date is loaded; the end date is not checked on
    // its own.
    if (!data.startDate.empty()) {
        report->setFont(kFont, 12);
        nextLine();
        centred(data.startDate + " - " + data.endDate);
    }
    report->setBold(false);
    nextLine();
    // Records where the header ended, so rfPrintBSV can tell that nothing has been printed under
    // it yet and skip a page break.
    headerPage = report->pageNumber();
    headerY = report->yPos();
}

void PrintBSV::nextLine() {
    // All body line advances go through the PageFlow rather than straight to the writer.
    flow->newLine();
}

void PrintBSV::printRule() {
    // Draws a rule half a line height above the current baseline, from 0.1 left of the left margin
    // to the right margin. It then returns to the saved position and advances with the writer's
    // own newLine rather than nextLine.
    const double x = report->xPos();
    const double y = report->yPos();
    const double ruleY = y - 0.5 * report->lineHeight();
    report->moveTo(report->marginLeft() - 0.1, ruleY);
    report->lineTo(report->pageWidth() - report->marginRight(), ruleY);
    report->gotoXY(x, y);
    report->newLine();
}

// Only the bank name is filled in; no borrower, loan or product data is set.
void PrintBSV::setDemoData() {
    data.bankName = "Demo Bank";
}

// Every tab row starts at kLeft, and ReportFrame lays out the stops in the order given.
void PrintBSV::setStops(std::initializer_list<Stop> stops) {
    ReportFrame::setTabRow(*report, kLeft, stops);
}

void PrintBSV::printHeading(const std::string& title) {
    // Replaces all stops with one centred stop kTitleWidth wide that starts at kLeft. The two line
    // feeds leave a blank line under the title. Later blocks must set their own stops after
    // calling this.
    report->clearTabs();
    report->setTab(kLeft, Justify::Center, kTitleWidth);
    report->setBold(true);
    report->tab(title);
    report->setBold(false);
    nextLine();
    nextLine();
}

// All money text goes through util.amountValue, so loan, contract and fee amounts are parsed the
// same way.
double PrintBSV::amount(const std::string& text) const {
    return util.amountValue(text);
}

// --- CIF block ---

void PrintBSV::setPairLayout(bool rightHandOnly) {
    // Seven stops: label, narrow centred gap, value, spacer, label, gap, value. With rightHandOnly
    // the left value stop gets no bottom line, so a row that fills only the right pair shows no
    // empty underline on the left.
    const int firstLine = rightHandOnly ? 0 : boxline::Bottom;
    setStops({{1.75},
              {0.1, Justify::Center},
              {1.5, Justify::Left, firstLine},
              {0.75, Justify::Center},
              {1.75},
              {0.1, Justify::Center},
              {1.5, Justify::Left, boxline::Bottom}});
}

void PrintBSV::printCIF() {
    // Cleared so that pages added during the CIF block carry no continuation line.
    sectionTitle.clear();
    printHeading("CIF");

    const std::string type = loan("anProdTypeD");
    // Mapped once and shared by every borrower and owner column.
    const std::string location = branchLocationCode(loan("anAppBrD"));
    // Values are stored flat, with the borrower index as a suffix (atFName0, atFName1), so the row
    // printer can fetch any column by key plus index.
    borrowerValues = XMap();
    for (unsigned k = 0; k < borrowerCount; ++k) {
        borrowerMap.fromString(data.borrowers.items[k]);
        const std::string n = std::to_string(k);
        auto put = [&](const std::string& key, const std::string& value) {
            borrowerValues.set(key + n, value);
        };
        for (const char* key : {"atBwrTypD", "atCIF", "atFName", "atMName", "atLName", "atAddrTwo", "atSSN",
                                "atPh", "atEmpPh", "atBirthDt", "atEmp", "atPos"})
            put(key, borrowerMap.get(key));
        put("ca", streetLine(util, borrowerMap));
        put("csz", cityStateZip(borrowerMap.get("atCity"), borrowerMap.get("atStD"), borrowerMap.get("atZip"),
                                borrowerMap.get("atZipPlus")));
        put("TaxIDType", "I");
        put("TIN", "C");
        put("atSalD", sexCode(borrowerMap.get("atSalD")));
        // Indirect types "2" and "10" leave the TIN certification date key unset for borrowers,
        // while owners below always get it.
        if (type != "2" && type != "10") put("anAppDt", loan("anAppDt"));
        put("Class", "I");
        put("at4SSN", lastFourSSN(borrowerMap.get("atSSN")));
        put("locID", location);
        put("Branch", loan("brXRefId"));
    }
    setPairLayout(false);
    // Columns are printed in pairs 0/1 and 2/3 with a rule between them. A lone third borrower
    // prints as a left column only, because printPairRow adds the right half only when that index
    // exists.
    if (borrowerCount > 0) printBorrowerPair(0, 1);
    if (borrowerCount >= 3) {
        printRule();
        printBorrowerPair(2, 3);
    }
    logLeftOut(borrowerCount, "borrower");

    // Owners use the same indexed-key scheme in their own map, so borrower and owner indexes never
    // collide.
    ownerValues = XMap();
    for (unsigned k = 0; k < ownerCount; ++k) {
        ownerMap.fromString(owners.items[k]);
        const std::string n = std::to_string(k);
        auto put = [&](const std::string& key, const std::string& value) { ownerValues.set(key + n, value); };
        put("OnrBorrType", "Influence (I)");
        for (const char* key : {"OnrAddrTwo", "OnrFName", "OnrMName", "OnrLName", "OnrSSN"})
            put(key, ownerMap.get(key));
        // Owners already carry a whole street line in OnrAddr, so streetLine is not used for them.
        put("ca", ownerMap.get("OnrAddr"));
        put("csz", cityStateZip(ownerMap.get("OnrCity"), ownerMap.get("OnrStateD"), ownerMap.get("OnrZip"),
                                ownerMap.get("OnrZipPlus")));
        put("TaxIDType", "I");
        put("TIN", "C");
        put("anAppDt", loan("anAppDt"));
        put("Class", "I");
        put("at4SSN", lastFourSSN(ownerMap.get("OnrSSN")));
        put("locID", location);
        put("Branch", ownerMap.get("brXRefId"));
    }
    // The owner block starts after a blank line and a rule, and only when at least one owner was
    // collected.
    if (ownerCount > 0) {
        nextLine();
        printRule();
        printOwnerPair(0, 1);
    }
    if (ownerCount >= 3) {
        printRule();
        printOwnerPair(2, 3);
    }
    logLeftOut(ownerCount, "owner");
    nextLine();
}

namespace {

// Label, borrower key, owner key ("" where an owner has no value); a blank line follows
// rows 5 and 8.
struct CifRow {
    const char* label;
    const char* borrowerKey;
    const char* ownerKey;
};
// Twenty-two rows shared by both column kinds. The pair printers place blank lines by row index,
// not by label, so inserting a row before Last Name or City moves where those breaks fall.
constexpr CifRow kCifRows[] = {
    {"Borrower Type:", "atBwrTypD", "OnrBorrType"},
    {"CIF #:", "atCIF", "OnrAddrTwo"},
    {"First Name:", "atFName", "OnrFName"},
    {"Middle Initial:", "atMName", "OnrMName"},
    {"Last Name:", "atLName", "OnrLName"},
    {"Address Line #1:", "ca", "ca"},
    {"Address Line #2:", "atAddrTwo", ""},
    {"City, State, ZIP:", "csz", "csz"},
    {"Tax ID#:", "atSSN", "OnrSSN"},
    {"Tax ID Type:", "TaxIDType", "TaxIDType"},
    {"TIN Certification:", "TIN", "TIN"},
    {"Sex:", "atSalD", ""},
    {"TIN Certification Date:", "anAppDt", "anAppDt"},
    {"Home Phone:", "atPh", ""},
    {"Business Phone:", "atEmpPh", ""},
    {"DOB:", "atBirthDt", ""},
    {"Class:", "Class", "Class"},
    {"Inquiry Code:", "at4SSN", "at4SSN"},
    {"CIF Officer Code:", "locID", "locID"},
    {"Employer Name:", "atEmp", ""},
    {"Occupation:", "atPos", ""},
    {"Branch:", "Branch", "Branch"},
};

} // namespace

void PrintBSV::printBorrowerPair(unsigned first, unsigned second) {
    // Blank lines fall after Last Name and after City, State, ZIP, which are indexes 4 and 7.
    for (size_t r = 0; r < std::size(kCifRows); ++r) {
        printBorrowerRow(first, second, kCifRows[r].label, kCifRows[r].borrowerKey);
        if (r == 4 || r == 7) nextLine();
    }
}

void PrintBSV::printOwnerPair(unsigned first, unsigned second) {
    // Same row walk as printBorrowerPair, but it reads owner keys. An empty owner key prints the
    // label with a blank value.
    for (size_t r = 0; r < std::size(kCifRows); ++r) {
        printOwnerRow(first, second, kCifRows[r].label, kCifRows[r].ownerKey);
        if (r == 4 || r == 7) nextLine();
    }
}

namespace {

// Writes exactly seven cells to match setPairLayout: label, gap, value, then spacer, label, gap,
// value. Example: with count 3 and first 2 only the left half prints, because 2 + 1 < 3 is false.
// second is assumed to be first + 1.
void printPairRow(PageWriter& w, const XMap& values, unsigned count, unsigned first, unsigned second,
                  const std::string& label, const std::string& key) {
    // An empty key gives an empty value without reading the map.
    auto value = [&](unsigned k) {
        return key.empty() ? std::string() : values.get(key + std::to_string(k));
    };
    w.tab(label);
    w.tab("");
    w.tab(value(first));
    if (first + 1 < count) {
        w.tab("");
        w.tab(label);
        w.tab("");
        w.tab(value(second));
    }
}

} // namespace

void PrintBSV::printBorrowerRow(unsigned first, unsigned second, const std::string& label,
                                const std::string& key) {
    printPairRow(*report, borrowerValues, borrowerCount, first, second, label, key);
    nextLine();
}

void PrintBSV::printOwnerRow(unsigned first, unsigned second, const std::string& label,
                             const std::string& key) {
    printPairRow(*report, ownerValues, ownerCount, first, second, label, key);
    nextLine();
}

// --- LOAN QUOTE block ---

void PrintBSV::printLoanQuote() {
    // The rule separates the loan quote from the CIF block above it.
    printRule();
    sectionTitle.clear();
    printHeading("LOAN QUOTE");

    const std::string type = loan("anProdTypeD");
    // Indirect types take the officer from anUnder; all other types take it from miscD0314.
    const std::string officer = (type == "2" || type == "10") ? loan("anUnder") : loan("miscD0314");
    auto covered = [this](const char* key) -> std::pair<std::string, std::string> {
        // The covered field holds a zero-based borrower index, and text that does not parse gives
        // -1. Example: "1" with two borrowers returns the second borrower's age and birth date,
        // while "2" or a blank returns two empty strings.
        const int index = util.strToIntDef(loan(key), -1);
        if (index < 0 || unsigned(index) >= borrowerCount) return {};
        const XMap b(data.borrowers.items[size_t(index)]);
        return {b.get("atAge"), b.get("atBirthDt")};
    };
    auto birthMonth = [](const std::string& birth) {
        // An empty birth date stays empty instead of being handed to XIDate.
        return birth.empty() ? std::string() : XIDate(birth).toMMYY();
    };
    const auto [primaryAge, primaryBirth] = covered("anBwrCvrdD");
    const auto [jointAge, jointBirth] = covered("anCoCvrdD");
    // Only the exact values Single and Joint map to a life code; the A&H code maps only Single.
    const std::string life = loan("anCLifeInsD") == "Single"  ? "US"
                             : loan("anCLifeInsD") == "Joint" ? "UJ"
                                                              : "";
    const std::string ah = loan("anAHInsD") == "Single" ? "DI" : "";
    std::string vsi, ucc, gap;
    // When a fee description occurs more than once, the last matching fee's amount wins.
    for (const std::string& item : data.fees.items) {
        const XMap fee(item);
        const std::string desc = fee.get("anFeeDesc");
        if (desc == "VSI") vsi = fee.get("anFeeAct");
        if (desc == "UCC") ucc = fee.get("anFeeAct");
        if (desc == "Gap Insurance") gap = fee.get("anFeeAct");
    }
    // Contract values replace the loan's own first-payment, payment and due-date fields whenever
    // any contract data is loaded.
    const bool fromContract = contractData->count() > 0;
    const std::string firstPay = fromContract ? contractData->get("ct1stPmtDt") : loan("an1stPmtDt");
    const std::string payment = fromContract ? contractData->get("ctPmtAmt") : loan("anPmtAmt");
    const std::string maturity = fromContract ? contractData->get("ctDueDt") : loan("anDueDt");
    std::string dayOfMonth;
    // The day of month is shown only for first payments on the 29th, 30th or 31st. A first payment
    // on the 15th, or a date that is not valid, leaves it blank.
    if (const XIDate d(firstPay); d.isValid() && d.getDay() >= 29) dayOfMonth = std::to_string(d.getDay());

    auto row = [this](const std::string& label, const std::string& value) {
        report->tab(label);
        report->tab("");
        report->tab(value);
        nextLine();
    };
    auto row2 = [this](const std::string& label, const std::string& value, const std::string& label2,
                       const std::string& value2) {
        report->tab(label);
        report->tab("");
        report->tab(value);
        report->tab("");
        report->tab(label2);
        report->tab("");
        report->tab(value2);
        nextLine();
    };
    // Switches to the layout without the left underline for one right-only row, then restores the
    // normal pair layout for the rows after it.
    auto rightHand = [&](const std::string& label, const std::string& value) {
        setPairLayout(true);
        row2("", "", label, value);
        setPairLayout(false);
    };

    setPairLayout(false);
    row("Loan Officer:", officer);
    row2("Credit Life Ins:", life, "Primary Age:", primaryAge);
    row2("Credit A&H Ins:", ah, "Joint Age:", jointAge);
    rightHand("Birth (MMYY) Prim:", birthMonth(primaryBirth));
    row2("VSI:", vsi, "Birth (MMYY) Joint:", birthMonth(jointBirth));
    row("Fin-UCC/Filing Fees:", ucc);
    row("Gap Fee:", gap);
    rightHand("Buy Rate:", loan("anBuyRate"));
    // Only product type "14" prints as unsecured.
    row("Secured Y/N:", type == "14" ? "N" : "Y");
    nextLine();
    // The loan amount is printed as whole-amount text. The values on the right of the next rows
    // are fixed text, not data.
    row2("Loan Proceeds:", util.wholeAmountText(loan("anLoanAmt")), "Interest Rate:", loan("anIntRate"));
    row2("Amortization payments:", loan("anNumPmt"), "Payment freq/code:", "1  M");
    row2("Funding Date:", loan("anDisbDt"), "Payment Code:", "0");
    row2("First Pay Date:", firstPay, "Interest Base:", "0");
    row("Day of Month:", dayOfMonth);
    row("Payment Amount:", payment);
    row("Maturity Date:", maturity);
}

// --- code maps ---

std::string PrintBSV::sexCode(const std::string& s) {
    // The code comes from the title alone. Any other title, including a blank, gives an empty
    // code.
    if (s == "Mr" || s == "Mr.") return "M";
    if (s == "Mrs" || s == "Mrs." || s == "Ms" || s == "Ms." || s == "Miss") return "F";
    return "";
}

std::string PrintBSV::lastFourSSN(const std::string& taxId) {
    // Nine characters (digits only) or eleven (with two dashes) give the last four, so "123456789"
    // gives "6789". Any other length gives empty text.
    return taxId.size() == 9 || taxId.size() == 11 ? taxId.substr(taxId.size() - 4) : "";
}

std::string PrintBSV::branchLocationCode(const std::string& branch) {
    // Exact string lookup. A branch that is not in the table, or carries leading zeros or spaces,
    // maps to empty text.
    static constexpr std::pair<const char*, const char*> kCodes[] = {
        {"9", "609"},   {"11", "611"},  {"40", "640"},  {"41", "641"},  {"42", "642"},  {"43", "643"},
        {"56", "156"},  {"57", "157"},  {"60", "160"},  {"61", "161"},  {"62", "162"},  {"63", "163"},
        {"64", "164"},  {"65", "165"},  {"66", "166"},  {"67", "167"},  {"68", "168"},  {"69", "169"},
        {"78", "627"},  {"79", "613"},  {"80", "954"},  {"81", "953"},  {"82", "623"},  {"83", "625"},
        {"84", "621"},  {"85", "612"},  {"86", "615"},  {"87", "605"},  {"88", "616"},  {"89", "618"},
        {"90", "626"},  {"91", "275"},  {"92", "951"},  {"93", "619"},  {"94", "617"},  {"95", "950"},
        {"96", "620"},  {"97", "271"},  {"98", "624"},  {"99", "277"},  {"100", "278"}, {"101", "622"},
        {"102", "952"}, {"103", "955"}, {"105", "273"}, {"108", "274"}, {"111", "270"}, {"112", "272"},
    };
    for (const auto& [from, code] : kCodes)
        if (branch == from) return code;
    return "";
}

std::string PrintBSV::productCode(const std::string& type, const std::string& rate) {
    // Direct types split on the interest rate: "15.99" gives IT and "16" gives IL. Rate text that
    // does not parse counts as 0 and gives IT. A fresh RepUtil is built here rather than using
    // util.
    if (type == "12" || type == "13" || type == "14")
        return RepUtil().strToFloatDef(rate, 0) < 16 ? "IT" : "IL";
    if (type == "6") return "IM";
    if (type == "9") return "RE";
    if (type == "2" || type == "10") return "IS";
    if (type == "8") return "11";
    if (type == "7") return "02";
    return "";
}

std::string PrintBSV::purposeCode(const std::string& type, const std::string& collateral) {
    // Only the listed type and collateral pairs produce a code; every other pair gives empty text.
    if (type == "2" && (collateral == "100" || collateral == "101")) return "00";
    if (type == "10")
        for (const char* c : {"102", "103", "127", "128", "129", "130"})
            if (collateral == c) return "11";
    return "";
}

std::string PrintBSV::loanPurposeCode(const std::string& purpose) {
    // The HmDA and non-HmDA variants of purchase and refinance share codes 1 and 3. Unlisted
    // purposes give empty text.
    static constexpr std::pair<const char*, const char*> kCodes[] = {
        {"Purchase-Non HmDA", "1"}, {"Refinance-Non HmDA", "3"}, {"Debt Consolidation", "5"},
        {"Education", "6"},         {"Mtg Con/Mod", "7"},        {"Expenses/Misc", "9"},
        {"Purchase-HmDA", "1"},     {"Refinance-HmDA", "3"},     {"Home Improvement-HmDA", "2"},
    };
    for (const auto& [from, code] : kCodes)
        if (purpose == from) return code;
    return "";
}

// --- product sections: shared parts ---

void PrintBSV::startSection(const std::string& title) {
    // Setting the title here makes every later page header repeat it with (cont.), until printCIF
    // or printLoanQuote clears it.
    sectionTitle = title;
    printHeading(title);
    // Five stops for entry rows: right-justified number, gap, label, gap, underlined value.
    // printCostsBlock later replaces them with its own row.
    setStops({{0.4, Justify::Right},
              {0.1, Justify::Center},
              {2.75},
              {0.1, Justify::Center},
              {4.1, Justify::Left, boxline::Bottom}});
    printProductBlock();
}

// The literal value NOVALUE skips the gap and value cells, so that row carries only a number and a
// label.
void PrintBSV::printEntryRow(std::string number, std::string label, std::string value) {
    report->tab(number);
    report->tab("");
    report->tab(label);
    if (value != "NOVALUE") {
        report->tab("");
        report->tab(value);
    }
    nextLine();
}

void PrintBSV::printEntries(std::initializer_list<Entry> rows) {
    for (const Entry& e : rows) {
        // An entry with a null number prints only a line feed, with no cells.
        if (e.number == nullptr)
            nextLine();
        else
            printEntryRow(e.number, e.label, e.value);
    }
}

void PrintBSV::printProductBlock() {
    // Opening rows shared by every product section. Loan/ODP Type is O only when pe_prod_ro is
    // exactly RV.
    printEntries({
        {"", "Branch", loan("brRefId")},
        {"", "Product Code", productCode(loan("anProdTypeD"), loan("anIntRate"))},
        {"", "Loan/ODP Type", loan("pe_prod_ro") == "RV" ? "O" : "L"},
        {"", "Account Number", "F4 to assign, then enter # in Vantrel Loan Term Summary Orlen"},
        blankLine(),
    });
}

std::string PrintBSV::firstCollateralValue(const std::string& key) const {
    // Scans collateral in order and returns the first non-empty value for key, or empty text when
    // no item has one.
    for (const std::string& item : data.collateral.items)
        if (std::string v = XMap(item).get(key); !v.empty()) return v;
    return "";
}

double PrintBSV::totalMonthlyIncome() {
    // Blank incomes are skipped. Example: 2500 and 1800 give 4300, which the indirect section
    // multiplies by 12 into 51600. borrowerMap is overwritten as scratch.
    double total = 0;
    for (unsigned k = 0; k < borrowerCount; ++k) {
        borrowerMap.fromString(data.borrowers.items[k]);
        if (const std::string income = borrowerMap.get("!grsMonInc"); !income.empty())
            total += amount(income);
    }
    return total;
}

std::string PrintBSV::overrideReasonFlag(const std::string& reasonText) const {
    // The index is bounded by reasonCount and by both list sizes. A match needs the type Override
    // and reason text equal character for character. printIndirectInstallment fills these lists
    // just before its reason rows, so a call made earlier reads whatever the lists held before.
    for (int i = 0; i < reasonCount && i < reasonTypes.count() && i < reasonTexts.count(); ++i)
        if (reasonTypes.items[size_t(i)] == "Override" && reasonTexts.items[size_t(i)] == reasonText)
            return "Y";
    return "N";
}

// --- ODP ---

void PrintBSV::printLineOpening() {
    // An override officer keeps the loan officer; without one the system user stands in.
    const std::string officer = loan("anOvrRdOff").empty() ? loan("sys_user_officer_num") : loan("anLoanOff");
    // Opening rows shared by ODP and HELOC, printed before their own questions.
    printEntries({
        {"1", "Approving / Exception Officer", officer},
        {"1", "Were you referred by an employee?", "User Defined - Employee Referral #"},
        {"6", "New / Reactivated CIF ?", "User Defined (atCIF will have CIF # if reactivated)"},
        {"10", "Go directly to input for loan info?", "Y"},
        {"20", "Go directly to application?", "N"},
    });
}

void PrintBSV::printDeclinationQuestions() {
    // Declination questions shared by ODP and HELOC, all answered N.
    printEntries({
        {"100", "Do you need a declination?", "N"},
        {"105", "Do you need a Co-Signer Declination", "N"},
        {"110", "Do you need a counteroffer?", "N"},
        {"120", "Do you need Request for more info?", "N"},
        {"140", "Do you need to order checks", "N"},
    });
}

void PrintBSV::printODP() {
    // Only New York applicants get a state code, which is used for both State Code and CRA State
    // Code; others get empty text.
    const std::string state = applicantMap.get("atStD") == "NY" ? "36" : "";
    // Monthly gross income from the loan is annualised and shown in thousands.
    const std::string income = util.thousandsText(amount(loan("!grsMonInc")) * 12);
    startSection("ODP");
    printLineOpening();
    printDeclinationQuestions();
    printEntries({
        blankLine(),
        {"5", "Credit Limit (Whole Dollars)", "from Vantrel - formatted"},
        {"10", "Agreement Date", "from Vantrel"},
        {"30", "Payment Day of Month", "User Defined - select from 1, 5, 10, 15, 20, 25 only"},
        {"40", "Statement Cycle", "(see 30 just above)"},
        {"50", "Interest Rate", "from Vantrel"},
        {"55", "Is this Account Secured by a CD", "if collateral = 120..."},
        {"60", "OD Term", "if credit limit = 1000 to 1500..."},
        {"70", "Payment Percentage", "?"},
        {"90", "DDA Protection Account #", "User Defined Question Needed"},
        {"95", "DDA Protection Account Type", "D"},
        {"96", "Multiple DDA Protection Accounts?", "User Defined Question Needed"},
        {"97", "OD Debit Account - AFT #", loan("anDepAcct")},
        {"100", "Comakers Name", "from Vantrel"},
        {"101", "Guarantors Name", "from Vantrel"},
        {"110", "Customer a Nonresident Alien?", yn(loan("atCitizenD") == "Non-Resident Alien")},
        {"180", "Rate for Credit Life Insurance?", "User Defined based on product and type of insurance"},
        {"187", "Insured Borrower's DOB", "User Defined Question Needed"},
        {"220", "Variable Rate #", "atOurEmpD..."},
        {"230", "Is Borrower a Reg O Officer?", "atOurEmpD..."},
        {"300", "Original Amount", "from Vantrel"},
        {"500", "Daily Periodic Rate", "?"},
        {"4370", "Loan Purpose", "anGenPurM..."},
        {"200", "State Code", state},
        {"250", "County Code", "User Defined Question Needed"},
        {"300", "Census Code", ".00"},
        {"400", "SMSA Number", "0"},
        {"450", "CRA State Code", state},
        {"500", "Annual Income (Thousands)", income},
        {"550", "Collateral Code", loan("clCdD")},
        {"4190", "Credit Score", applicantMap.get("!rskScore")},
        blankLine(),
    });
}

// --- Indirect Installment ---

void PrintBSV::printIndirectInstallment() {
    // contractData is always set by rfPrintBSV before any section runs. The dealer reserve and
    // insurance rows read from it directly.
    const XMap& contract = *contractData;
    const bool overReserve = loan("anOverDlrRsvC") == "true";
    std::string reserveRate;
    if (!overReserve) {
        const double f = amount(contract.get("ctFinChg"));
        // When the dealer is not over reserve, the rate is gross dealer reserve divided by finance
        // charge, times the contract rate. Example: 500 / 2000 * 8 gives 2. A zero finance charge
        // gives 0 instead of dividing.
        const double rate = f == 0 ? 0 : amount(loan("anDlrGrRsv")) / f * amount(contract.get("ctIntRate"));
        reserveRate = util.formatAmount(rate);
    }
    // With miscD0323 set to Y, the flat fee is parsed, raised by 100 and reformatted. Otherwise
    // the raw loan text prints unchanged.
    const std::string flatFee = loan("miscD0323") == "Y"
                                    ? util.formatAmount(amount(loan("anDlrFlatFee")) + 100)
                                    : loan("anDlrFlatFee");
    std::string vin;
    // Tries each VIN key in turn across all collateral items and stops at the first non-empty
    // value. vin stays empty when none match.
    for (const char* key : {"clVIN", "clBtVIN", "clMtrVIN", "clTlrVIN", "clRVVIN"})
        if (vin = firstCollateralValue(key); !vin.empty()) break;
    const bool autoPay = loan("anAutoPmtC") == "true";
    const int payments = util.strToIntDef(loan("anNumPmt"), 0);
    const std::string state = applicantMap.get("atStD");
    const std::string type = loan("anProdTypeD");
    // LTV is shown to two decimals and reused for both LTV rows.
    const std::string ltv = util.decimalsText(loan("!ttlLTVPct"), 2);

    startSection("Indirect Installment");
    printEntries({
        {"1", "Approving / Exception Officer", ""},
        {"5", "Were you referred by an employee?", loan("miscD0317")},
        {"6", "New / Reactivated CIF ?", loan("miscD0319")},
        {"10", "Dealer Reserve Rate", reserveRate},
        {"15", "Dealer Discount-Unearned Reserve", overReserve ? "" : loan("anDlrNetRsv")},
        {"20", "Dealer Number", loan("dlLoc") + "    " + loan("dlName")},
        {"25", "Dealer Type", loan("rvID")},
        {"41", "Is this Loan a Refinance?", yn(loan("anReqD") == "Refinance")},
        {"80", "Government Monitoring", "N"},
        {"91", "HmDA Home Purchase", "N"},
        {"92", "HmDA Home Improvement", "N"},
        {"93", "HmDA Refinance", "N"},
        {"97", "Dealer Recourse", loan("miscD0321")},
        {"98", "Purchased GAP Insurance", yn(amount(contract.get("ctGIAmt")) > 0)},
        {"99", "Preferred Customer Program", loan("miscD0323")},
        {"100", "Dealer Warranty", yn(amount(contract.get("ctIndWarr")) > 0)},
        {"101", "Dealer Insurance",
         yn(amount(contract.get("ctIndCLife")) > 0 || amount(contract.get("ctAHInsPrm")) > 0)},
        {"103", "Relationship Account", loan("miscD0339")},
        {"104", "Debt to Income Exception", loan("miscD0325")},
        {"105", "LTV Exception", loan("miscD0327")},
        {"106", "Credit Score Exception", loan("miscD0328")},
        {"107", "Interest Rate Exception", loan("miscD0330")},
        {"111", "Preauthorized Payment (ACH) Form?", yn(autoPay && loan("anAutoIntAcctC") == "true")},
        {"112", "Loan Proceeds to Dealer", loan("miscD0344")},
        {"114", "Amount Paid on my Loans at ZKT", ""},
        {"121", "Amount of Flat Fee Paid", flatFee},
        {"125", "Vehicle ID No", vin},
        blankLine(),
        {"100", "Titled - Auto or Boat", yn(type == "2")},
        {"110", "Non-Titled Goods", yn(type == "10")},
        {"130", "Secured by DDA/Sav/MMA", "N"},
        {"135", "Secured by CD", "N"},
        {"140", "Secured by Stocks/Bonds", "N"},
        {"160", "Secured by Life Insurance", "N"},
        {"170", "Secured by Assignment of Rents", "N"},
        {"190", "Mobile Home - Titled", "N"},
        {"200", "Mobile Home - Non Titled", "N"},
        blankLine(),
        {"100", "Description of Collateral Line 1", firstCollateralValue("clDesc")},
        blankLine(),
        {"63", "Credit Bureau Code (purpose code)", purposeCode(type, loan("anPrmClCdD"))},
        {"80", "County Code", loan("miscD0315")},
        {"100", "Collateral Code", loan("anPrmClCdD")},
        {"105", "Call Report Code", "6C0"},
        {"120", "CRA Code", "125"},
        {"130", "Annual Income (Whole Dollars)", util.formatAmount(12 * totalMonthlyIncome())},
        {"140", "Print Coupon Book", autoPay ? "N" : "Y"},
        {"150", "Coupon Book Term (months)", !autoPay && payments > 0 ? std::to_string(payments) : ""},
        {"160", "Print Bill", "N"},
        {"200", "CRA State Code",
         state == "NY"   ? "36"
         : state == "PA" ? "42"
                         : ""},
        {"230", "Credit Rating", applicantMap.get("!rskScore")},
        {"507", "Loan Purpose (non-HmDA)", loan("anGenPurM")},
        blankLine(),
        {"", "Non R/E Collateral Description", firstCollateralValue("clDesc")},
        blankLine(),
        {"100", "Appraisal/Collateral Value", "$" + util.formatAmount(amount(firstCollateralValue("clVal")))},
        {"110", "Appraised Value/Date", loan("dcDcsnDt")},
        {"120", "LTV", ltv},
        {"130", "Senior Lien Amount", "$" + util.formatAmount(amount(loan("dcClNoRefiLiens")))},
        {"210", "Combined LTV", ltv},
        blankLine(),
    });

    // The reason lists are rebuilt here, before the reason rows below call overrideReasonFlag.
    reasonCount = data.reasons.count();
    reasonTypes.clear();
    reasonTexts.clear();
    for (const std::string& item : data.reasons.items) {
        const XMap reason(item);
        reasonTypes.add(reason.get("type"));
        reasonTexts.add(reason.get("rsn"));
    }
    // Each row holds an entry number, a printed label and the exact reason text that must appear
    // as an Override reason for the row to print Y.
    static constexpr const char* kReasons[][3] = {
        {"5", "Vantrel Bankrupt", "Bankrupt discharged less than two years re-established credit"},
        {"10", "Vantrel CoApplicant Not Qualified", "Co-Applicant not qualified"},
        {"15", "Vantrel Thin File", "Thin file"},
        {"20", "Vantrel Loan Purpose Out of Policy", "Reason for loan out of Policy"},
        {"25", "Vantrel Delinquent Past/Present w/Bank", "Delinquent past or present credit with bank"},
        {"30", "Vantrel Insufficient Income", "Insufficient income"},
        {"35", "Vantrel Self Employed", "Self employed"},
        {"40", "Vantrel Major Derogatory", "Major Derog"},
        {"45", "Vantrel Good Cash Down Payment", "Good cash down payment"},
        {"50", "Vantrel Equity in Collateral", "Equity in vehicle/collateral"},
        {"55", "Vantrel Strong CoMaker", "Strong Co/Maker"},
        {"60", "Vantrel Good Car Payment History", "Good car payment history"},
        {"65", "Vantrel Good Payment History w/Bank", "Good payment history with bank"},
        {"70", "Vantrel Strong Deposit with Bank", "Strong deposit relationship with bank"},
        {"75", "Vantrel Long Time on Job", "Long time on job"},
        {"80", "Vantrel Long Time at Residence", "Long time at residence"},
        {"85", "Vantrel Limited Debt Obligations", "Limited debt obligations"},
        {"90", "Vantrel Hi FICO/As Agreed Credit Hist", "High FICO/As agreed credit history"},
        {"95", "Vantrel Bankrupt Dischrg 2+ yrs/Re-est",
         "Bankrupt discharged more than two years re-established credit"},
    };
    for (const auto& r : kReasons)
        printEntryRow(r[0], r[1], overrideReasonFlag(r[2]));
    nextLine();
    printEntryRow("", "AFT", yn(autoPay));
    printEntryRow("", "FASB", "Y");
    printCostsBlock();
    // NOVALUE keeps this closing title line to a label with no value cells.
    printEntryRow("", "Indirect Boarding Sheet (01/23/2006)", "NOVALUE");
    nextLine();
}

void PrintBSV::printCostsBlock() {
    // Eight stops: the first four of the entry rows, then a short column, a right-justified
    // amount, a gap and a description.
    setStops({{0.4, Justify::Right},
              {0.1, Justify::Center},
              {2.75},
              {0.1, Justify::Center},
              {0.6},
              {0.9, Justify::Right},
              {0.2, Justify::Center},
              {2.0}});
    // emptyCells pads the leading stops: 4 starts the row at the fifth stop and 5 starts it at the
    // amount stop.
    auto line = [this](int emptyCells, std::initializer_list<std::string> cells) {
        for (int i = 0; i < emptyCells; ++i)
            report->tab("");
        for (const std::string& c : cells)
            report->tab(c);
        nextLine();
    };
    // The flat fee is read past its thousands separators here as well, so the total
    // adds up the rows printed above it.
    const double flatFee = amount(loan("anDlrFlatFee"));
    // Example: a flat fee of 1,250.00 gives a total of 1260.50, or 1360.50 when the bonus row is
    // added.
    double total = 10.5 + flatFee;
    line(4, {"Costs:", "$10.50", "", "Salary"});
    line(5, {"$" + util.formatAmount(flatFee), "", "Flat Fee"});
    // The bonus row and its 100 are added only when miscD0322 is exactly Y.
    if (loan("miscD0322") == "Y") {
        total += 100;
        line(5, {"$100.00", "", "Bonus (PCP Program)"});
    }
    line(4, {"TOTAL:", "$" + util.formatAmount(total), "", ""});
    nextLine();
}

// --- Direct Installment ---

void PrintBSV::printDirectInstallment() {
    const bool autoPay = loan("anAutoPmtC") == "true";
    const int payments = util.strToIntDef(loan("anNumPmt"), 0);
    // The coupon term is capped at 60: 72 payments print 60 and 36 print 36. Auto payment, or a
    // count that is not positive, leaves it blank.
    const std::string couponTerm = !autoPay && payments > 0 ? std::to_string(std::min(payments, 60)) : "";
    // Disbursement type 5 fills the amount given to the customer and type 2 the amount paid on
    // loans; other types leave both blank.
    const std::string paidOut = loan("dsbTypR");
    const std::string ltv = loan("!ttlLTVPct");
    const std::string udq = "User Defined Question";
    const std::string fromVantrel = "from Vantrel";

    startSection("Direct Installment");
    printEntries({
        {"5", "Were you referred by an employee?", "User Defined - Employee Referral #"},
        {"6", "New / Reactivated CIF ?", "User Defined (atCIF will have CIF # if reactivated)"},
        {"10", "Is this Loan Secured/Unsecured", "from Vantrel product S/U"},
        {"20", "Goods/Property Being Purchased", "from Vantrel collateral Y/N"},
        {"30", "Brief Description of other Property", "from Vantrel collateral Y/N"},
        {"35", "Cash Paid by Customer for Filing/UCC", ".00"},
        {"41", "Is this Loan a Refinance?", "from Vantrel Y/N"},
        {"45", "Is there a guarantor on this loan", "from Vantrel borrower codes"},
        {"55", "Preferrential Rate Agreement Needed", udq},
        {"60", "Comakers Name", fromVantrel},
        {"61", "Guarantors Name", fromVantrel},
        {"70", "More than 3 pieces of Collateral", "N"},
        {"75", "Application submitted via Internet", udq},
        {"80", "Government Monitoring", "from Vantrel product Y/N"},
        {"85", "Is Borrower Reg O", "from Vantrel; what codes represent Reg O?"},
        {"90", "Customer a nonresident alien?", yn(loan("atCitizenD") == "Non-Resident Alien")},
        {"91", "HmDA Home Purchase", "Vantrel purpose"},
        {"92", "HmDA Home Improvement", "Vantrel purpose"},
        {"93", "HmDA Refinance", "Vantrel purpose"},
        {"97", "Dealer Recourse", udq},
        {"100", "Dealer Warranty", udq},
        {"101", "Watch Rate - AFT Discount", yn(autoPay)},
        {"102", "Watch Rate - Direct Deposit Disc", udq},
        {"104", "Debt to Income Exception", udq},
        {"105", "LTV Exception", udq},
        {"106", "Credit Score Exception", udq},
        {"107", "Interest Rate Exception", udq},
        {"111", "Preauthorized Payment (ACH) Form?", loan("anAutoRtNum").empty() ? "" : "Y"},
        {"112", "Dollar Amount Given to Customer", paidOut == "5" ? loan("dsbAmt") : ""},
        {"114", "Amount Paid on my Loans at ZKT", paidOut == "2" ? loan("dsbAmt") : ""},
    });
    // Six numbered pay-to pairs, all left blank.
    for (int item = 1; item <= 6; ++item)
        printEntries({
            {"115", "Item " + std::to_string(item) + " Pay to Whom?", ""},
            {"116", "Amount paid to Others", ""},
        });
    printEntries({
        {"130", "First Payment Date", "from loan quote"},
        blankLine(),
        {"100", "Titled - Auto or Boat", fromVantrel},
        {"110", "Non-Titled Goods", fromVantrel},
        {"130", "Secured by DDA/Sav/MMA", fromVantrel},
        {"135", "Secured by CD", "?"},
        {"140", "Secured by Stocks/Bonds", fromVantrel},
        {"160", "Secured by Life Insurance", fromVantrel},
        {"170", "Secured by Assignment of Rents", "?"},
        {"190", "Mobile Home - Titled", "from Vantrel and year of Mobile Home"},
        {"200", "Mobile Home - Non Titled", "from Vantrel and year of Mobile Home"},
        blankLine(),
        {"63", "Credit Bureau Code (purpose code)", purposeCode(loan("anProdTypeD"), loan("clCdD"))},
        {"80", "County Code", "User Defined Question Needed"},
        {"100", "Collateral Code", fromVantrel},
        {"105", "Call Report Code", "6C0"},
        {"120", "CRA Code", fromVantrel},
        {"130", "Annual Income (Thousands)", util.thousandsText(12 * amount(loan("!grsMonInc")))},
        {"140", "Print Coupon Book", autoPay ? "N" : "Y"},
        {"150", "Coupon Book Term (months)", couponTerm},
        {"160", "Print Bill", "N"},
        {"200", "CRA State Code", applicantMap.get("atStD") == "NY" ? "36" : ""},
        {"230", "Credit Rating", applicantMap.get("!rskScore")},
        {"507", "Loan Purpose (non-HmDA)", loanPurposeCode(loan("anGenPurM"))},
        blankLine(),
        {"100", "Appraisal/Collateral Value", fromVantrel},
        {"110", "Appraised Value/Date", loan("dcDcsnDt")},
        {"120", "LTV", ltv},
        {"130", "Senior Lien Amount", "User Defined Question Needed"},
        {"210", "Combined LTV", ltv},
        blankLine(),
    });
}

// --- HELOC ---

void PrintBSV::printHELOC() {
    // Only New York applicants get a state code, used for both State Code and CRA State Code.
    const std::string state = applicantMap.get("atStD") == "NY" ? "36" : "";
    // The label is built around the tax service name from the customer texts.
    const std::string taxService = std::string("Report Ln to ") + customertext::kTaxServiceName + "?";
    const std::string fromVantrel = "from Vantrel";
    const std::string udqn = "User Defined Question Needed";
    const std::string purpose = "anGenPurM...";

    startSection("HELOC");
    // Same opening and declination rows as ODP, with four HELOC questions in between.
    printLineOpening();
    printEntries({
        {"20", taxService, "Y"},
        {"30", "Go directly to early disclosures?", "N"},
        {"40", "Government Monitoring Needed?", fromVantrel},
        {"50", "Which Product Code", "from Vantrel pricing matrix"},
    });
    printDeclinationQuestions();
    printEntries({
        {"3000", "Flood Insurance Required?", fromVantrel},
        blankLine(),
        {"5", "Credit Limit (Whole Dollars)", "from Vantrel - formatted"},
        {"15", "Credit Line Expiration Date", "Calculated from Agreement Date (below) ?"},
        {"20", "Maturity Date", "Calculated from Vantrel ?"},
        {"50", "Agreement Date", fromVantrel},
        {"80", "Comakers Name", fromVantrel},
        {"89", "Guarantors Name", fromVantrel},
        {"100", "OD Term", "180"},
        {"102", "Payment Percentage", "?"},
        {"105", "Number of Years to Repay", "15"},
        {"110", "Discounted Interest Rate (initial)", fromVantrel},
        {"115", "Undiscounted Rate", "Calculated ?"},
        {"120", "Variable Rate Ceiling", "16.000"},
        {"121", "Discount Period", udqn},
        {"130", "DDA Protection Account #", udqn},
        {"131", "DDA Protection Account Type", "D"},
        {"150", "Future (non-discounted) Margin", "from Vantrel rate info"},
        {"155", "Rate Variance Code", "from Vantrel rate info"},
        {"157", "Date Discounted Rate Ends", "calc based on prev info?"},
        {"160", "Rate for Credit Life Insurance?", "User Defined - based on prod, age, type of ins"},
        {"187", "Oldest Insured Borrower's DOB", udqn},
        {"300", "Original Amount", fromVantrel},
        {"600", "Property Address", fromVantrel},
        {"610", "Property City, State, ZIP", fromVantrel},
        {"900", "Is Borrower a Reg O Officer?", "atOurEmpD..."},
        {"950", "Home Equity Daily Periodic Rate", "?"},
        {"1000", "Undiscounted Daily Rate", "?"},
        blankLine(),
        {"50", "Mortgage Tax Amount", "?"},
        {"100", "Mortgage Recording Fee", "?"},
        {"200", "Search Fee", "?"},
        {"250", "Appraisal Fee Amount", "?"},
        {"300", "Attorney Fee", ".00"},
        {"300", "Credit Report Fee Amount", "?"},
        {"350", "Flood Certification Fee", "?"},
        {"400", "Other Fees", "?"},
        {"440", "Other Fee Description", "?"},
        {"450", "Total Closing Costs", "Add all above dollar amounts"},
        blankLine(),
        {"100", "Appraisal Amount - Whole Dollars", "from Vantrel - formatted"},
        {"110", "Appraisal Date", fromVantrel},
        {"130", "Collateral Insurance Exp Date", "0"},
        {"145", "Collateral Code", loan("clCdD")},
        {"160", "Census Code", ".00"},
        {"165", "County Code", udqn},
        {"170", "SMSA Number", "0"},
        {"180", "State Code", state},
        {"190", "CRA State Code", state},
        {"3630", "CRA Location", purpose},
        {"4190", "Credit Score", applicantMap.get("!rskScore")},
        {"4240", "HmDA Home Purchase", purpose},
        {"4250", "HmDA Home Improvement", purpose},
        {"4260", "HmDA Refinance", purpose},
        {"4370", "Loan Purpose (non-HmDA)", purpose},
        blankLine(),
    });
}

} // namespace qv::reports
