// The loan sections of the version-5 summary sheet: customer data, transaction,
// classification, collateral, HMDA, CRA, payment data, fees and initial disbursements.
// Each draws with the sheet's frame (checkPageBreak, printSectionTitle, printBold,
// nextLine) and reads the loan-level keys through `classification`.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/boarding/Boardingblocks.h"
#include "reports/core/Reportframe.h"
#include "reports/customer/Printbsk.h"
#include "xlib/Reputil.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

// Prints each loan section by setting tab stops on the page writer and filling them with cells
// whose bold flag switches the weight for that cell alone. Each line is ended through the frame's
// nextLine, and most sections first reserve their line count with checkPageBreak. The money
// helpers place the Financed column at 3.65 in and In Cash at 5.9 in, so fee, premium, note and
// disbursement amounts in different tables share the same columns. Loan-level values come from
// loanValue, and list items are stored texts parsed one by one into an XMap. The fee and
// disbursement sections print only when the payment type text is at most one character long.
const char* const kFont = "Times New Roman";
constexpr double kBodySize = 8;
constexpr double kRowLeft = 0.4;   // first stop of the label/value rows and tables
constexpr double kRaceWidth = 4.4; // the race column of the HMDA monitoring rows

// One cell of a row: plain text prints in the weight in force (labels in regular
// weight), a value in bold.
struct Cell {
    std::string text;
    // When set, printCells turns bold on for this cell and off after it, so the cell that follows
    // always starts in regular weight.
    bool bold = false;
};

// An empty plain cell only advances to the next stop, which is how rows skip columns.
Cell plain(std::string text = {}) {
    return {std::move(text), false};
}

Cell value(std::string text) {
    return {std::move(text), true};
}

// A row of left-justified stops without border lines from 0.4 in, each right after
// the previous; cells past the last stop print nothing.
struct Row {
    // Each width is one stop: the first starts at kRowLeft and each later one where the previous
    // ends, so widths 0.8 then 1.8 place stops at 0.4 and 1.2 in.
    std::vector<double> widths;
    // Matched to widths by position; fewer cells than widths leave the trailing stops empty.
    std::vector<Cell> cells;
};

using Stop = ReportFrame::TabStop;

void setStops(PageWriter& w, double left, std::initializer_list<Stop> stops) {
    ReportFrame::setTabRow(w, left, stops);
}

void printCells(PageWriter& w, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        // Bold is switched off after each value, so plain cells print in whatever weight was in
        // force before the row; a caller that turned bold on first gets its plain cells in bold
        // too.
        if (c.bold) {
            w.setBold(true);
            w.tab(c.text);
            w.setBold(false);
        } else {
            w.tab(c.text);
        }
    }
}

// Sets the row's stops and prints its cells; the caller ends the line.
void printRow(PageWriter& w, const Row& row) {
    // Clearing first drops the stops left by earlier output, so each row stands only on its own
    // widths.
    w.clearTabs();
    double pos = kRowLeft;
    for (double width : row.widths) {
        w.setTab(pos, Justify::Left, width);
        pos = PageWriter::TabAfterPrevious;
    }
    printCells(w, row.cells);
}

// Amount texts are read as numbers with "$" and thousands separators removed.
std::string amount(const RepUtil& u, const std::string& text) {
    return u.amountText(text);
}

// Both overloads prepend the sign: this one passes entered text through amountText, the double
// overload formats a running total.
std::string dollars(const RepUtil& u, const std::string& text) {
    return "$" + amount(u, text);
}

std::string dollars(const RepUtil& u, double total) {
    return "$" + u.formatAmount(total);
}

// value + "-" + plus, or the value alone without a plus.
std::string withPlus(const std::string& text, const std::string& plus) {
    // For example ZIP 12345 with plus 6789 gives 12345-6789, while an empty plus leaves 12345
    // without a dash.
    return plus.empty() ? text : text + "-" + plus;
}

// Due text of an irregular payment entry: a single payment that ends the list is the
// final one; any other entry names what it covers (nothing for "Both"), its period and
// its first date.
std::string irregularDue(const XMap& entry, bool last) {
    // Only the last entry whose count is exactly "1" gets the final-payment wording; a single
    // payment earlier in the list takes the general form.
    if (last && entry.get("irrNumPmt") == "1") return "Final payment due " + entry.get("irr1stPmtDt");
    // For example covers "Principal" and period "Monthly" give "Principal Monthly beginning "
    // followed by the date, and "Both" drops the first word.
    const std::string covers = entry.get("irrPrnIntD");
    return (covers == "Both" ? std::string() : covers + " ") + entry.get("irrPmtPrdD") + " beginning " +
           entry.get("irr1stPmtDt");
}

// The money columns of the fee and payment tables: Financed (3.65 .. 4.4 in) and In
// Cash (5.9 .. 6.65 in), each with the 0.25-in stop after it carrying `rule`, behind a
// 3.25-in first stop. Headings and totals lines.
void setMoneyHeadings(PageWriter& w, int rule) {
    // From 0.4 in, the 3.25 stop ends at 3.65, the gap after Financed reaches 4.65, the 1.25
    // spacer reaches 5.9, and the gap after In Cash ends at 6.9 in.
    setStops(w, kRowLeft,
             {{3.25},
              {0.75, Justify::Right, rule},
              {0.25, Justify::Left, rule},
              {1.25},
              {0.75, Justify::Right, rule},
              {0.25, Justify::Left, rule}});
}

// The same columns behind a 0.75-in stop, an indent and a description stop.
void setDescribedAmounts(PageWriter& w, double indent, double description) {
    // The description ends at 0.4 + 0.75 + indent + description; every caller passes a pair
    // summing to 2.5, giving 3.65 in, the start of Financed. Three empty cells after the
    // description skip Financed, its gap and the spacer, so the amount lands in In Cash.
    setStops(w, kRowLeft,
             {{0.75},
              {indent},
              {description},
              {0.75, Justify::Right},
              {0.25},
              {1.25},
              {0.75, Justify::Right},
              {0.25}});
}

// The payment table's label rows: a 2.5-in label stop, then the money columns, the
// Financed pair carrying `financedRule` and the In Cash pair `cashRule`.
void setAmountColumns(PageWriter& w, int financedRule, int cashRule) {
    // 0.4 + 0.75 + 2.5 puts the Financed stop at 3.65 in, as in setMoneyHeadings; passing 0 sets
    // no box line, boxline::Top rules above a totals row.
    setStops(w, kRowLeft,
             {{0.75},
              {2.5},
              {0.75, Justify::Right, financedRule},
              {0.25, Justify::Left, financedRule},
              {1.25},
              {0.75, Justify::Right, cashRule},
              {0.25, Justify::Left, cashRule}});
}

// The payment schedule and terms: an indent of 0.75 + 0.3 in, then `rest`.
void setTermStops(PageWriter& w, std::initializer_list<Stop> rest) {
    // Stops are built one by one so the two fixed indent stops come first; the first stop of
    // `rest` therefore starts at 0.4 + 0.75 + 0.3 = 1.45 in.
    w.clearTabs();
    w.setTab(kRowLeft, Justify::Left, 0.75);
    w.setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.3);
    for (const Stop& s : rest)
        w.setTab(PageWriter::TabAfterPrevious, s.justify, s.width, 0, s.lines);
}

// The race texts of one person joined with ", " into lines of the race column, as
// measured by `width` in the weight they print in. A text that would pass the column
// (with the "," that follows it when more come) starts the next line, and the line it
// leaves ends in ",". A text wider than the column on its own stands alone.
template <class Measure>
std::vector<std::string> raceLines(const std::array<std::string, 5>& races, Measure width) {
    // Empty race texts are dropped first, so gaps among the five keys leave no empty item between
    // commas.
    std::vector<std::string> present;
    for (const std::string& r : races)
        if (!r.empty()) present.push_back(r);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < present.size(); ++i) {
        // The candidate is measured with the comma it will carry when more texts follow, so a line
        // that fits only without that comma still wraps.
        const std::string comma = i + 1 < present.size() ? "," : "";
        // The first text of a line is taken without measuring, which is why a text wider than the
        // column stands alone.
        if (line.empty()) {
            line = present[i];
        } else if (width(line + ", " + present[i] + comma) > kRaceWidth) {
            lines.push_back(line + ",");
            line = present[i];
        } else {
            line += ", " + present[i];
        }
    }
    // With no texts present no line is returned, and the HMDA section then ends the row itself.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

// --- customer data ---

void PrintBSK::printCustomerDataSummary() {
    const int n = data.borrowers.count();
    // Seven rows per borrower, a blank line between borrowers and 3 more lines: two borrowers
    // reserve 7 * 2 + 3 = 17 lines.
    checkPageBreak(7 * n + 3);
    printSectionTitle("Customer Data Summary");
    report->setFont(kFont, kBodySize);
    const RepUtil& u = formatter;
    for (int i = 0; i < n; ++i) {
        // Each borrower item is a stored text parsed into its own map before its keys are read.
        const XMap b(data.borrowers.items[size_t(i)]);
        auto get = [&b](const char* key) { return b.get(key); };
        // Appends each listed key through the formatter's prefixSpace, in the order given.
        auto spaced = [&](std::initializer_list<const char*> keys) {
            std::string text;
            for (const char* key : keys)
                text += u.prefixSpace(b.get(key));
            return text;
        };
        const std::string street = boarding::streetText(b, u);
        // Relative and friend texts are built only when the name key is set, so an unnamed contact
        // prints an empty value rather than a run of address pieces.
        const std::string relative = get("atRel").empty()
                                         ? std::string()
                                         : get("atRel") +
                                               spaced({"atRelAddr", "atRelAddrTwo", "atRelCity", "atRelStD",
                                                       "atRelZip", "atRelZipPlus", "atRelPh", "atRelation"}) +
                                               u.prefixSpace(u.yesNo(get("atSpouseC")));
        const std::string friendText =
            get("atFrdName").empty()
                ? std::string()
                : get("atFrdName") + spaced({"atFrdAddr", "atFrdAddrTwo", "atFrdCity", "atFrdStD", "atFrdZip",
                                             "atFrdZipPlus", "atFrdPh"});
        // joined always inserts a blank, so two empty keys still print a single space.
        auto joined = [&](const char* a, const char* b2) { return get(a) + " " + get(b2); };
        // For example 3 and 6 give "3y 6m"; empty keys still print "y m".
        auto years = [&](const char* y, const char* m) { return get(y) + "y " + get(m) + "m"; };
        // Shared by the street and position rows so their columns line up; the 0.1 stop is an
        // empty spacer.
        const std::vector<double> addressWidths = {0.8, 1.8, 1.1, 0.9, 0.1, 0.6, 1.0, 0.75, 0.9};
        // The first row has eleven widths for eleven cells; its three empty cells, 0.3, 0.6 and
        // 0.1 in wide, space the SSN from the customer number.
        const Row rows[] = {
            {{0.8, 1.8, 0.3, 0.8, 0.3, 0.6, 0.1, 0.6, 1.0, 0.75, 0.8},
             {plain(get("atBwrTypD") + ":"), value(fullName(b)), plain("SSN:"), value(get("atSSN")), plain(),
              plain(), plain(), plain("Cust #:"), value(get("atCIF")), plain("Maiden Name:"),
              value(get("atMthrMdnNm"))}},
            {addressWidths,
             {plain("Street Address:"), value(street), value(get("atCity")),
              value(withPlus(joined("atStD", "atZip"), get("atZipPlus"))), plain(), plain("Phone:"),
              value(joined("atPh", "atPhExt")), plain("Time at Addr:"),
              value(years("atTimeAddrYr", "atTimeAddrMo"))}},
            {{0.8, 1.8, 1.1, 0.9, 0.1, 0.6, 1.0, 0.75, 0.3},
             {plain("Mailing Addr:"), value(get("atMailAddr") + spaced({"atMailAddrTwo"})),
              value(get("atMailCity")), value(withPlus(joined("atMailStD", "atMailZip"), get("atMailZip4"))),
              plain(), plain("Birthday:"), value(get("atBirthDt")), plain("CB PIN:"), value(get("atCBPIN"))}},
            {{0.8, 1.8, 2.0, 0.1, 0.6, 1.0, 0.75, 0.9},
             {plain("Employer:"), value(get("atEmp")), value(joined("atEmpCity", "atEmpStD")), plain(),
              plain("Phone:"), value(joined("atEmpPh", "atEmpPhExt")), plain("Time at Emp:"),
              value(years("atTimeEmpYr", "atTimeEmpMo"))}},
            {addressWidths,
             {plain("Position:"), value(get("atPos")), plain("Gross Salary:"),
              value(joined("atSalary", "atSalaryPrdD")), plain(), plain("OT Bonus:"),
              value(joined("atOTBonus", "atOTBonusPrdD")), plain("Oth Inc:"),
              value(joined("atOthInc", "atOthIncPrdD"))}},
            {{0.8, 3.8, 0.1, 0.6, 1.0, 0.75, 0.5},
             {plain("Relative:"), value(relative), plain(), plain("Checking?"),
              value(u.yesNo(get("atCheckC"))), plain("Savings?"), value(u.yesNo(get("atOurSaveC")))}},
            {{0.8, 3.8, 0.1, 0.6, 1.0},
             {plain("Friend:"), value(friendText), plain(), plain("Res Status:"), value(get("atResStatD"))}},
        };
        for (const Row& row : rows) {
            printRow(*report, row);
            nextLine();
        }
        // A blank line separates borrowers, while the last one is followed only by the section's
        // closing blank line.
        if (i + 1 < n) nextLine();
    }
    nextLine();
}

void PrintBSK::printTransactionSummary() {
    auto get = [this](const char* key) { return loanValue(key); };
    const RepUtil& u = formatter;
    report->setFont(kFont, kBodySize);
    checkPageBreak(6);
    printSectionTitle("Transaction Summary");
    // The body font is set again after the title so the rows do not depend on what the title
    // leaves in force.
    report->setFont(kFont, kBodySize);

    // An empty product category prints as Consumer.
    const std::string policy = get("anPrdCatTypD").empty() ? "Consumer" : get("anPrdCatTypD");
    std::vector<Cell> funds = {plain("New Funds Amount:"), value(dollars(u, get("anNwReq")))};
    // Any request type other than New adds the prior amount and loan number to the row's last four
    // stops; a New request leaves them empty.
    if (get("anReqD") != "New")
        funds.insert(funds.end(), {plain("Amt:"), value(dollars(u, get("anOldReq"))), plain("Loan No:"),
                                   value(get("anLnNum"))});
    const Row rows[] = {
        {{1.0, 6.5}, {plain("Product Description:"), value(get("prdDesc"))}},
        {{0.7, 1.8, 1.2, 4.8},
         {plain("Loan Policy:"), value(policy), plain("Specific Loan Purpose:"), value(get("anLoanPur"))}},
        {{1.0, 1.5, 0.4, 1.8, 0.6, 1.0}, funds},
        {{0.7, 1.8, 1.2, 4.8},
         {plain("Credit Bureau:"), value(get("anCBD")), plain("Total Req Amt:"),
          value(dollars(u, get("anAmtReq")))}},
    };
    for (const Row& row : rows) {
        printRow(*report, row);
        nextLine();
    }
    nextLine();
}

void PrintBSK::printClassificationData() {
    auto get = [this](const char* key) { return loanValue(key); };
    const RepUtil& u = formatter;
    auto yesNo = [&](const char* key) { return value(u.yesNo(get(key))); };
    report->setFont(kFont, kBodySize);
    checkPageBreak(12);
    printSectionTitle("Classification Data");
    report->setFont(kFont, kBodySize);

    // Routing number, a blank, then account type and number run together.
    const std::string autoPayments = get("anAutoPmtC") == "true"
                                         ? get("anAutoRtNum") + " " + get("anDepTypD") + get("anDepAcct")
                                         : std::string();
    // autoPayments is filled only when anAutoPmtC is exactly "true". Each row has six widths; rows
    // with four or two cells, such as the officer and automatic-payment rows, leave their last
    // stops empty.
    const Row rows[] = {
        {{0.8, 1.7, 0.4, 2.4, 0.8, 2.0},
         {plain("Application No:"), value(get("anRefId")), plain("Branch:"),
          value(get("anAppBrD") + " " + get("brName") + "  " + get("brPhone")), plain("Employee Loan:"),
          yesNo("!EmpLoan")}},
        {{0.8, 1.7, 0.4, 2.4, 0.6, 2.2},
         {plain("Application Date:"), value(get("anAppDt") + " " + get("anAppH")), plain("Region:"),
          value(get("rgID") + " " + get("rgName")), plain("Reg O Loan:"), yesNo("!RegOLoan")}},
        {{0.6, 1.9, 0.75, 2.05, 1.0, 1.8},
         {plain("Loan No:"), value(get("anLoanNum")), plain("Loan Type:"), value(get("prdType")),
          plain("Professional Services:"), yesNo("anProSvcC")}},
        {{0.6, 1.9, 0.75, 2.05, 0.9, 1.9},
         {plain("Loan Date:"), value(get("anLoanDt")), plain("Loan Class:"), value(get("anLoanPurCdD")),
          plain("Restructured Debt:"), yesNo("anRestrDbtC")}},
        {{0.7, 1.8, 0.75, 2.05, 0.9, 1.9},
         {plain("Loan Officer:"), value(get("anLoanOffNum") + " " + get("anLoanOff")), plain("Large Line:"),
          yesNo("!LargeLine")}},
        {{0.9, 1.6, 0.75, 2.05, 0.9, 1.9},
         {plain("Collection Officer:"), value(get("anColOffD")), plain("Buy Rate:"),
          value(u.decimalsText(get("anBuyRate"), 3))}},
        {{0.9, 1.6, 0.75, 4.5},
         {plain("Primary Coll Code:"), value(get("anPrmClCdD")), plain("Dealer:"),
          value(get("anSlrD") + " " + get("dlName"))}},
        {{1.0, 1.5, 0.8, 4.0}, {plain("Automatic Payments:"), value(autoPayments)}},
    };
    for (const Row& row : rows) {
        printRow(*report, row);
        nextLine();
    }
    nextLine();
}

void PrintBSK::printCollateralSummary() {
    const RepUtil& u = formatter;
    const int n = data.collateral.count();
    report->setFont(kFont, 10);
    // Reserves one line per collateral item plus five.
    checkPageBreak(n + 5);
    printSectionTitle("Collateral Summary");
    report->setFont(kFont, kBodySize);
    // With no collateral the section consists of its title and a blank line.
    if (n == 0) {
        nextLine();
        return;
    }
    // The boarding helper prints each item, ending lines through the callback, and returns the
    // summed amount used for the total.
    const double total = boarding::printCollateralRows(*report, data.collateral, u, [this] { nextLine(); });
    report->setBold(false);
    // A total is printed only for two or more items; a single item's amount needs no separate
    // total.
    if (n >= 2) {
        boarding::printCollateralTotal(*report, u, total);
        nextLine();
    }
    nextLine();
}

// --- HMDA and CRA ---

void PrintBSK::printHMDAData() {
    auto get = [this](const char* key) { return loanValue(key); };
    // The whole section is skipped unless hmAppC is exactly "true".
    if (get("hmAppC") != "true") return;
    checkPageBreak(16);
    printSectionTitle("HMDA Data");
    report->setFont(kFont, kBodySize);
    report->setBold(false);

    // Address, city and state are joined by prefixComma; " zip" and "-plus" are appended only when
    // those keys are set.
    std::string property =
        get("hmAddr") + formatter.prefixComma(get("hmCity")) + formatter.prefixComma(get("hmStD"));
    if (!get("hmZip").empty()) property += " " + get("hmZip");
    if (!get("hmZipPlus").empty()) property += "-" + get("hmZipPlus");
    // blankAfter adds a spacer line after the row, splitting the block after the action/income
    // rows and at its end.
    struct Line {
        Row row;
        bool blankAfter;
    };
    const Line lines[] = {
        {{{0.3, 3.5, 0.6, 3.4},
          {plain("Type:"), value(get("hmTypD")), plain("Purpose:"), value(get("hmAnPurpD"))}},
         false},
        {{{1.1, 2.7, 1.4, 2.6},
          {plain("Date of Action:"), value(get("hmActDt")), plain("Amount in Thousands ($000):"),
           value(get("hmRqAmt"))}},
         false},
        {{{1.1, 2.7, 1.4, 2.6},
          {plain("Type of Action Taken:"), value(get("hmActTknD")), plain("Income in Thousands ($000):"),
           value(get("hmAnnInc"))}},
         true},
        {{{0.8, 3.0, 0.6, 1.8, 0.6, 1.2},
          {plain("Property:"), value(property), plain("Preapproval:"), value(get("hmPreAppD")),
           plain("HOEPA:"), value(get("hmHOEPAD"))}},
         false},
        {{{0.8, 3.0, 0.6, 1.8, 0.6, 0.7},
          {plain("Property Type:"), value(get("hmPropTypD")), plain("Lien Status:"),
           value(get("hmLienStatD")), plain("Rate Spread:"), value(get("hmRtSprd"))}},
         false},
        {{{0.8, 1.0, 0.7, 1.3, 0.6, 2.5},
          {plain("MSA No:"), value(get("hmMSA")), plain("County Code:"), value(get("hmCntyCd")),
           plain("Occupancy:"), value(get("hmOwnOccD"))}},
         false},
        {{{0.8, 1.0, 0.7, 1.3},
          {plain("State Code:"), value(get("hmStCd")), plain("Census Tract:"), value(get("hmCensusTr"))}},
         true},
    };
    for (const Line& line : lines) {
        printRow(*report, line.row);
        nextLine();
        if (line.blankAfter) nextLine();
    }

    // Government monitoring: sex, ethnicity and the race lines of both persons.
    auto setMonitoring = [this](int rule, Justify headings) {
        // From 0.4 in: a 0.8 label, sex from 1.2 to 2.1, a 0.25 gap, ethnicity from 2.35 to 3.6, a
        // 0.25 gap, then race from 3.85 in over kRaceWidth.
        setStops(*report, kRowLeft,
                 {{0.8},
                  {0.9, headings, rule},
                  {0.25},
                  {1.25, headings, rule},
                  {0.25},
                  {kRaceWidth, headings, rule}});
    };
    // The heading row centres the three titles over bottom-ruled columns; the person rows reuse
    // the same widths, left-justified and without rules.
    setMonitoring(boxline::Bottom, Justify::Center);
    printCells(*report,
               {plain(), plain("Sex"), plain(), plain("Ethnicity"), plain(), plain("Race/National Origin")});
    nextLine();
    setMonitoring(0, Justify::Left);
    auto person = [&](const char* name, const char* sex, const char* ethnicity,
                      const std::array<const char*, 5>& raceKeys) {
        // The name prints in the regular weight set above; bold then stays on, so the plain sex
        // and ethnicity cells print bold.
        report->tab(name);
        report->setBold(true);
        printCells(*report, {plain(get(sex)), plain(), plain(get(ethnicity)), plain()});
        std::array<std::string, 5> races;
        for (size_t k = 0; k < races.size(); ++k)
            races[k] = get(raceKeys[k]);
        // Measured in bold, the weight the lines print in.
        const std::vector<std::string> raceText =
            raceLines(races, [this](const std::string& t) { return report->textWidth(t); });
        // The first race line continues the person's row at the race stop and ends the bold. Later
        // lines start new rows that skip five stops to reach the race column, as bold value cells.
        for (size_t k = 0; k < raceText.size(); ++k) {
            if (k == 0) {
                report->tab(raceText[k]);
                report->setBold(false);
            } else {
                printCells(*report, {plain(), plain(), plain(), plain(), plain(), value(raceText[k])});
            }
            nextLine();
        }
        // Without any race text the row still has to end, so bold is switched off and the line
        // ended here instead.
        if (raceText.empty()) {
            report->setBold(false);
            nextLine();
        }
    };
    // Both persons always print, each taking at least one line even when all of its keys are
    // empty.
    person("Borrower:", "hmAtGdrD", "hmAtEthD", {"hmAtRcD", "hmAtRc2D", "hmAtRc3D", "hmAtRc4D", "hmAtRc5D"});
    person("Co-Borrower:", "hmCoatGdrD", "hmCoatEthD",
           {"hmCoatRcD", "hmCoatRc2D", "hmCoatRc3D", "hmCoatRc4D", "hmCoatRc5D"});
    nextLine();

    printRow(*report, {{0.8, 6.5}, {plain("Purchaser Type:"), value(get("hmPurchTypD"))}});
    nextLine();
    nextLine();
}

void PrintBSK::printCRAData() {
    auto get = [this](const char* key) { return loanValue(key); };
    // The section prints for any craAppC other than "false", including empty, unless both craAppC
    // and hmAppC are "true".
    const std::string cra = get("craAppC");
    // A loan reported as HMDA data is not repeated here.
    if (cra == "false" || (cra == "true" && get("hmAppC") == "true")) return;
    checkPageBreak(11);
    printSectionTitle("CRA Data");
    report->setFont(kFont, kBodySize);
    report->setBold(false);

    // Builds a two-pair row: the first value is read from key1, the second is passed in already
    // formatted, so the ZIP can be joined with withPlus.
    auto pairs = [&](std::vector<double> widths, const char* label1, const char* key1, const char* label2,
                     std::string value2) {
        return Row{std::move(widths),
                   {plain(label1), value(get(key1)), plain(label2), value(std::move(value2))}};
    };
    // Every row's widths sum to 8.0 in; rows with longer labels take width from the value columns.
    const std::vector<double> usual = {0.7, 3.3, 0.8, 3.2};
    const Row rows[] = {
        pairs({0.7, 3.3, 1.8, 2.2}, "Loan Type:", "craLnTypD",
              "Business/Farm Gross Annual Revenue:", get("craGrAnnRvD")),
        pairs({0.7, 3.3, 0.5, 3.5}, "Loan Number:", "craLnNum", "Affiliate:", get("craAffD")),
        pairs(usual, "Loan Amount:", "craLnAmt", "Loan Address:", get("craAddr")),
        pairs(usual, "Action Taken:", "craActTknD", "Loan City:", get("craCity")),
        pairs({1.0, 3.0, 0.8, 3.2}, "Action Taken Date:", "craActDt", "Loan State:", get("craStD")),
        pairs(usual, "MSA No:", "craMSA", "Loan Zip:", withPlus(get("craZip"), get("craZipPlus"))),
        pairs(usual, "State Code:", "craStCd", "County Code:", get("craCntyCd")),
        pairs({0.7, 3.3, 1.2, 2.8}, "Census Tract:", "craCensusTr", "Income in Thousands:", get("craInc")),
    };
    for (const Row& row : rows) {
        printRow(*report, row);
        nextLine();
    }
    nextLine();
}

// --- payment data ---

void PrintBSK::printPaymentData() {
    auto get = [this](const char* key) { return loanValue(key); };
    const RepUtil& u = formatter;
    const std::string paymentType = get("anPmtTypD");
    // No payment type means no section at all; the fee and disbursement sections below test the
    // same key.
    if (paymentType.empty()) return;

    report->setFont(kFont, kBodySize);
    // Reserves one line per fee and per disbursement plus ten; later blocks reserve their own
    // lines with further checkPageBreak calls.
    checkPageBreak(data.fees.count() + data.disbursements.count() + 10);
    printSectionTitle("Payment Data");
    report->setFont(kFont, kBodySize);
    nextLine();

    // For example type "Simple" and pricing "Variable" print "SIMPLE LOAN (VARIABLE RATE)".
    std::string heading = boarding::upperAscii(paymentType + " LOAN");
    if (!get("prdPricingType").empty())
        heading += boarding::upperAscii(" (" + get("prdPricingType") + " RATE)");
    // One centred 7.7-in stop from 0.4 in centres the heading between 0.4 and 8.1 in.
    setStops(*report, kRowLeft, {{7.7, Justify::Center}});
    report->tab(heading);
    nextLine();
    nextLine();

    setMoneyHeadings(*report, boxline::Bottom);
    printCells(*report, {plain(), plain("Financed"), plain(), plain(), plain("In Cash"), plain()});
    nextLine();

    // The label sits on the 2.5-in stop from 1.15 in; the loan amount then goes to the third stop,
    // the Financed column, and bold stays on into the fee rows.
    setAmountColumns(*report, 0, 0);
    printCells(*report, {plain(), plain("LOAN AMOUNT:")});
    report->setBold(true);
    report->tab(dollars(u, get("anLoanAmt")));
    nextLine();

    double cashTotal = 0;
    // Fee descriptions run from 1.65 to 3.65 in, meeting the Financed column.
    setDescribedAmounts(*report, 0.5, 2.0);
    report->setBold(true);
    for (const std::string& text : data.fees.items) {
        const XMap fee(text);
        printCells(*report, {plain(), plain(), plain(fee.get("anFeeDesc"))});
        // A fee counts as financed only when anFeeFinC is exactly "true"; others shift three stops
        // into In Cash and join the cash total. Financed fees print but are not summed, since the
        // note amount comes from anTtlFinAmt.
        if (fee.get("anFeeFinC") != "true") {
            printCells(*report, {plain(), plain(), plain()});
            cashTotal += u.amountValue(fee.get("anFeeAct"));
        }
        report->tab(dollars(u, fee.get("anFeeAct")));
        nextLine();
    }
    report->setBold(false);

    // A coverage counts as chosen when it is set to anything but "None".
    auto chosen = [&](const char* key) { return !get(key).empty() && get(key) != "None"; };
    // Besides empty, only the exact texts "0.0" and "0.00" count as no premium.
    auto premium = [&](const char* key) {
        const std::string v = get(key);
        return !v.empty() && v != "0.0" && v != "0.00";
    };
    const bool insuranceSelected = chosen("anCLifeInsD") || chosen("anAHInsD");
    const bool hasLevelLifePremium = premium("anCLifeInsLPrm");
    const bool hasDecreasingLifePremium = premium("anCLifeInsDPrm");
    const bool hasDisabilityPremium = premium("anAHInsPrm");
    const bool premiumsPaidInCash = get("anInsPrmPdCshC") == "true";
    const bool anyPremium = hasLevelLifePremium || hasDecreasingLifePremium || hasDisabilityPremium;
    // One entry per coverage, shared by the amounts table and the credit insurance block so both
    // list the same premiums in the same order.
    struct Premium {
        bool set;
        const char* label;      // in the amounts table
        const char* blockLabel; // in the credit insurance block
        const char* key;
        const char* descriptionKey;
        const char* endKey;
    };
    const Premium premiums[] = {
        {hasLevelLifePremium, "Level Life:", "Level Life Premium:", "anCLifeInsLPrm", "anCLifeInsD",
         "anCLifeInsLEndDt"},
        {hasDecreasingLifePremium, "Decreasing Life:", "Decreasing Life Premium:", "anCLifeInsDPrm",
         "anCLifeInsD", "anCLifeInsDEndDt"},
        {hasDisabilityPremium, "Disability:", "Disability Premium:", "anAHInsPrm", "anAHInsD",
         "anAHInsEndDt"},
    };
    // Premiums enter the amounts table only when a coverage is chosen and at least one premium is
    // nonzero.
    if (insuranceSelected && anyPremium) {
        setStops(*report, kRowLeft, {{0.75}, {2.5}});
        printCells(*report, {plain(), plain("CREDIT INSURANCE:")});
        nextLine();
        setDescribedAmounts(*report, 0.3, 2.2);
        for (const Premium& p : premiums) {
            if (!p.set) continue;
            printCells(*report, {plain(), plain(), plain(p.label)});
            // When premiums are paid in cash, every listed premium moves to In Cash and joins the
            // cash total; otherwise it stays under Financed.
            if (premiumsPaidInCash) {
                printCells(*report, {plain(), plain(), plain()});
                cashTotal += u.amountValue(get(p.key));
            }
            printBold(dollars(u, get(p.key)));
            nextLine();
        }
    }

    // The financed figure is the host's; only the cash figure is summed here.
    setAmountColumns(*report, boxline::Top, boxline::Top);
    // Cells three and six land on the Financed and In Cash stops, both top-ruled as totals.
    printCells(*report, {plain(), plain("NOTE AMOUNT:"), value(dollars(u, get("anTtlFinAmt"))), plain(),
                         plain(), value(dollars(u, cashTotal)), plain()});
    nextLine();
    nextLine();
    // The right-justified amount stop ends at 4.4 in, the right edge of Financed.
    setStops(*report, kRowLeft, {{0.75}, {2.5}, {0.75, Justify::Right}});
    printCells(*report, {plain(), plain("TOTAL INTEREST:"), value(dollars(u, get("anTtlInt")))});
    nextLine();
    printCells(*report, {plain(), plain("TOTAL OF PAYMENTS:"), value(dollars(u, get("anTtlPmt")))});
    nextLine();
    nextLine();
    printCells(*report, {plain(), plain("DISBURSEMENTS:")});
    nextLine();

    double disbursementTotal = 0;
    // 0.4 + 0.75 + 4.75 = 5.9 in, so disbursement amounts fall in the In Cash column; the plain
    // cells print bold because of the setBold below.
    setStops(*report, kRowLeft, {{0.75}, {4.75}, {0.75, Justify::Right}, {0.25}});
    report->setBold(true);
    for (const std::string& text : data.disbursements.items) {
        const XMap item(text);
        printCells(*report, {plain(), plain("   " + boarding::disbursementText(item, false)),
                             plain(dollars(u, item.get("dsbAmt"))), plain()});
        disbursementTotal += u.amountValue(item.get("dsbAmt"));
        nextLine();
    }
    report->setBold(false);
    // Only the In Cash pair is top-ruled, and the sixth cell prints the total under that rule.
    setAmountColumns(*report, 0, boxline::Top);
    printCells(*report,
               {plain(), plain(), plain(), plain(), plain(), value(dollars(u, disbursementTotal)), plain()});
    nextLine();

    // Payment schedule, still on the stops of the disbursement total.
    checkPageBreak(7);
    printCells(*report, {plain(), plain("PAYMENT CALCULATION:")});
    nextLine();
    // From 1.45 in: the count centred in 0.75, the amount right-justified to 2.95, a 0.5 gap, then
    // the due text from 3.45 in.
    setTermStops(*report, {{0.75, Justify::Center}, {0.75, Justify::Right}, {0.5}, {4.0}});
    printCells(*report, {plain(), plain(), plain("No of Pymts"), plain("Amount"), plain(), plain("Due")});
    nextLine();

    auto scheduleRow = [this](const std::string& count, const std::string& amountText,
                              const std::string& due) {
        printCells(*report, {plain(), plain(), plain(count), plain(amountText), plain(), plain(due)});
    };
    auto interestRow = [&](const char* periodKey) {
        scheduleRow(get("anIntNumPmt"), amount(u, get("anMinIntPmt")) + " - " + amount(u, get("anMaxIntPmt")),
                    "Interest " + get(periodKey) + " beginning on " + get("anInt1stPmtDt"));
    };
    // "2" prints one balloon row, "3" an interest row then the balloon, "4" interest, principal
    // and balloon rows, "5" the stored irregular entries, and any other value regular payments
    // plus a final balloon.
    const std::string scheduleType = get("anPmtTypR");
    const int payments = u.strToIntDef(get("anNumPmt"), 0);
    const std::string balloon = amount(u, get("anBalloonPmt"));
    report->setBold(true);
    if (scheduleType == "2") {
        scheduleRow("1", balloon, "One Payment due on " + get("anDueDt"));
    } else if (scheduleType == "3") {
        interestRow("anPmtPrdD");
        nextLine();
        scheduleRow("1", balloon, "On " + get("anDueDt"));
    } else if (scheduleType == "4") {
        interestRow("anIntPmtPrdD");
        nextLine();
        // With anNumPmt 12 one principal row counts 11 payments and the balloon row the twelfth;
        // fewer than two payments leave only the interest and balloon rows.
        if (payments >= 2) {
            scheduleRow(std::to_string(payments - 1), amount(u, get("anPmtAmt")),
                        "Principal " + get("anPmtPrdD") + " beginning on " + get("an1stPmtDt"));
            nextLine();
        }
        scheduleRow("1", balloon, "Final payment due " + get("anDueDt"));
        nextLine();
    } else if (scheduleType == "5") {
        const std::vector<std::string>& entries = data.payments.items;
        // Only the last entry may take the final-payment wording, which irregularDue decides.
        for (size_t i = 0; i < entries.size(); ++i) {
            const XMap entry(entries[i]);
            scheduleRow(entry.get("irrNumPmt"), dollars(u, entry.get("irrPmt")),
                        irregularDue(entry, i + 1 == entries.size()));
            nextLine();
        }
    } else if (payments > 1) {
        // With 60 payments this prints a row of 59 and a final row of 1; with one payment or fewer
        // the default layout prints no rows.
        const std::string period = get("anPmtPrdD");
        scheduleRow(std::to_string(payments - 1), amount(u, get("anPmtAmt")),
                    period.empty() ? get("an1stPmtDt") : period + " beginning " + get("an1stPmtDt"));
        nextLine();
        scheduleRow("1", balloon, "Final Payment due " + get("anDueDt"));
    }
    report->setBold(false);
    // This ends the last row for layouts 2 and 3 and the default, which print it without their own
    // nextLine; after layouts 4 and 5 it adds a blank line.
    nextLine();

    // Term labels sit at 1.45 in over 1.75, and their bold values start at 3.2 in.
    setTermStops(*report, {{1.75}, {2.0}});
    auto term = [this](const char* name, const std::string& text) {
        printCells(*report, {plain(), plain(), plain(name), value(text)});
        nextLine();
    };
    term("Interest Method:", get("anIntAccD"));
    term("Disbursement Date", get("anDisbDt"));
    term("Due Date:", get("anDueDt"));
    // Amortization periods print only when set.
    if (!get("anAmortPrd").empty()) term("Periods to Amortize:", get("anAmortPrd"));

    checkPageBreak(3);
    nextLine();
    setStops(*report, kRowLeft, {{0.75}, {2.5}});
    printCells(*report, {plain(), plain("INTEREST SELECTION:")});
    nextLine();
    setTermStops(*report, {{1.75}, {2.0}});
    term("Interest Rate:", u.decimalsText(get("anIntRate"), 3));

    // The block follows from a chosen coverage alone, even when no premium is set; the premium
    // lines are then skipped.
    if (insuranceSelected) {
        const std::string party1 = get("anAtInsPrty"), party2 = get("anCoatInsPrty");
        const bool anyParty = !party1.empty() || !party2.empty();
        const int premiumCount =
            int(hasLevelLifePremium) + int(hasDecreasingLifePremium) + int(hasDisabilityPremium);
        // Four fixed lines, a blank plus one per named party, a blank plus one per premium, and
        // one more: two parties and two premiums give 4 + 3 + 3 + 1 = 11.
        checkPageBreak(4 + (anyParty ? 1 + int(!party1.empty()) + int(!party2.empty()) : 0) +
                       (anyPremium ? 1 + premiumCount : 0) + 1);
        nextLine();
        setStops(*report, kRowLeft, {{0.75}, {2.5}});
        printCells(*report, {plain(), plain("CREDIT INSURANCE:")});
        nextLine();
        setTermStops(*report, {{1.75}, {2.0}});
        printCells(*report, {plain(), plain(), plain("Credit Insurance Information:")});
        nextLine();
        setTermStops(*report, {{1.75}, {0.4}, {1.5}, {1.0}});
        printCells(*report, {plain(), plain(), plain("Insurance State:"), value(get("anInsSt")),
                             plain("Insurance Coverage Basis:"), value(get("anInsCov"))});
        nextLine();
        // The parties sub-block starts with a blank line and lists only named parties.
        if (anyParty) {
            nextLine();
            setTermStops(*report, {{1.75}, {4.0}});
            if (!party1.empty()) term("Insured Party 1:", party1);
            if (!party2.empty()) term("Insured Party 2:", party2);
        }
        // Per premium: the label over 1.75, the amount 0.6, the description 0.8, a 0.1 gap, then
        // the expiration label and date at 0.8 each.
        setTermStops(*report, {{1.75}, {0.6}, {0.8}, {0.1}, {0.8}, {0.8}});
        if (anyPremium) nextLine();
        for (const Premium& p : premiums) {
            if (!p.set) continue;
            printCells(*report, {plain(), plain(), plain(p.blockLabel)});
            report->setBold(true);
            // Amount and description print bold; both life premiums read the same description key,
            // anCLifeInsD.
            printCells(*report,
                       {plain(amount(u, get(p.key))), plain(" (" + get(p.descriptionKey) + ")"), plain()});
            report->setBold(false);
            printCells(*report, {plain("Expiration Date:"), value(get(p.endKey))});
            nextLine();
        }
    }
    nextLine();
}

// --- fees and disbursements ---

void PrintBSK::printFeesAndCharges() {
    const RepUtil& u = formatter;
    // A payment type longer than one character skips the section; an empty or one-character type
    // prints it, and an empty type is exactly when printPaymentData prints nothing.
    if (loanValue("anPmtTypD").size() > 1) return;
    const int n = data.fees.count();
    report->setFont(kFont, kBodySize);
    checkPageBreak(n + 3);
    printSectionTitle("Fees and Charges");
    report->setFont(kFont, kBodySize);
    // Without fees the section still prints, as a single notice line.
    if (n == 0) {
        nextLine();
        setStops(*report, kRowLeft, {{8.0}});
        report->tab("No Fees and Charges");
        nextLine();
        nextLine();
        return;
    }
    setMoneyHeadings(*report, boxline::Bottom);
    printCells(*report, {plain(), plain("Financed"), plain(), plain(), plain("In Cash"), plain()});
    nextLine();

    // 0.4 + 0.75 + 0.05 + 2.45 = 3.65 in again, so amounts line up under Financed and In Cash.
    setDescribedAmounts(*report, 0.05, 2.45);
    double financed = 0, cash = 0;
    report->setBold(true);
    for (const std::string& text : data.fees.items) {
        const XMap fee(text);
        printCells(*report, {plain(), plain(), plain(fee.get("anFeeDesc"))});
        // isFinanced picks both the column and the total the amount joins; the conditional selects
        // which variable receives the addition.
        const bool isFinanced = fee.get("anFeeFinC") == "true";
        if (!isFinanced) printCells(*report, {plain(), plain(), plain()});
        report->tab(dollars(u, fee.get("anFeeAct")));
        (isFinanced ? financed : cash) += u.amountValue(fee.get("anFeeAct"));
        nextLine();
    }
    report->setBold(false);
    nextLine();

    // Totals print on the heading stops with a top rule: financed at the second stop, cash at the
    // fifth.
    setMoneyHeadings(*report, boxline::Top);
    report->setBold(true);
    printCells(*report,
               {plain(), plain(dollars(u, financed)), plain(), plain(), plain(dollars(u, cash)), plain()});
    report->setBold(false);
    nextLine();
    nextLine();
}

void PrintBSK::printInitialDisbursements() {
    const RepUtil& u = formatter;
    // Same payment-type rule as the fees section.
    if (loanValue("anPmtTypD").size() > 1) return;
    const int n = data.disbursements.count();
    // Unlike the fees section, no items means no section at all, not even a title.
    if (n == 0) return;
    report->setFont(kFont, kBodySize);
    checkPageBreak(n + 3);
    printSectionTitle("Initial Disbursements");
    report->setFont(kFont, kBodySize);
    // The helper prints the rows from kRowLeft and ends each line through the callback.
    boarding::printInitialDisbursementRows(*report, kRowLeft, data.disbursements, u, [this] { nextLine(); });
}

} // namespace qv::reports
