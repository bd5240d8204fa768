/*
 * Draws the underwriting worksheet on portrait pages: application details, a creditors grid,
 * proposed mortgages and totals, income, ratios with the value box, the decision line with
 * conditions, then terms, fees and review notes. printBody runs the sections in an order the
 * shared members depend on: printCreditors fills totalPayments, totalBalances and the proposed
 * mortgage figures that printProposedMortgages shows, printIncome fills totalIncome, and
 * printRatios divides one total by the other. Each row is laid out by setCells, which places tab
 * stops from the leftMargin stored in rfPrintUWR, and is then filled by cells calls that each take
 * the next stops in order.
 */
#include "reports/decisioning/Printuwr.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/vcl/Encoding.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace line = platform::boxline;

constexpr Justify L = Justify::Left, C = Justify::Center, R = Justify::Right;
// Cells ruled only along their bottom edge, used as fill-in lines; kRightTopBottom serves grid
// cells placed after a cell drawn with line::All, so none of them adds its own left line.
constexpr int kRuled = line::Bottom;
constexpr int kRightTopBottom = line::Right | line::Top | line::Bottom;

// At most two borrowers are named, eight fees printed and three review notes shown.
constexpr size_t kNamedBorrowers = 2;
constexpr size_t kPrintedFees = 8;
constexpr size_t kPrintedNotes = 3;

// One debt of the creditors grid.
struct Debt {
    double balance; // rounded to cents, as printed
    std::string creditor, account, payment, type;
};

// Largest balance first; equal balances by creditor, account, payment and type, each
// case-insensitively from Z to A.
bool listedBefore(const Debt& a, const Debt& b) {
    if (a.balance != b.balance) return a.balance > b.balance;
    for (auto field : {&Debt::creditor, &Debt::account, &Debt::payment, &Debt::type}) {
        const int order = platform::compareIgnoreCaseCp1252(a.*field, b.*field);
        if (order != 0) return order > 0;
    }
    return false;
}

// The grid's columns, found by the first record's column names.
struct DebtColumns {
    std::string creditor, account, payment, balance, type;
};

// Each key is tested by substring in the order creditor, account number, payment, balance, type,
// so "Creditor Type" becomes the creditor column, not the type; a field with no matching key stays
// empty.
DebtColumns debtColumns(const XMap& firstRecord) {
    DebtColumns c;
    for (const auto& [key, value] : firstRecord.entries) {
        // The first test a name passes decides; a later name passing the same test wins.
        if (key.find("Creditor") != std::string::npos)
            c.creditor = key;
        else if (key.find("Account Number") != std::string::npos)
            c.account = key;
        else if (key.find("Payment") != std::string::npos)
            c.payment = key;
        else if (key.find("Balance") != std::string::npos)
            c.balance = key;
        else if (key.find("Type") != std::string::npos)
            c.type = key;
    }
    return c;
}

// An unmatched column has an empty key and yields an empty text instead of a lookup.
std::string column(const XMap& record, const std::string& key) {
    return key.empty() ? std::string() : record.get(key);
}

} // namespace

PrintUWR::PrintUWR() = default;

PrintUWR::~PrintUWR() = default;

int PrintUWR::dllPrintUWRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintUWR::rfPrintUWR);
}

void PrintUWR::printUWRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintUWR::rfPrintUWR, "printUWRReport");
}

void PrintUWR::rfPrintUWR(PageWriter& w) {
    // Margins are set to 0.5 on each side, and leftMargin is read back from the writer so setCells
    // starts every row where the writer puts the margin.
    frame.print(*this, w, [this, &w] {
        w.setLineHeightMethod(platform::LineHeightMethod::Font);
        w.setMarginLeft(0.5);
        w.setMarginRight(0.5);
        leftMargin = w.marginLeft();
    });
}

void PrintUWR::setDemoData() {
    data.bankName = "Demo Bank";
}

// The flag is ignored: the footer is printed on every call.
void PrintUWR::printHeader(bool) {
    frame.printFooter("", "Printed: " + formatter.nowText(), 2);
    report->setFont(ReportFrame::kFontName, 12);
    if (!data.bankName.empty()) {
        frame.printCentred(data.bankName);
        newLine();
    }
    report->setFont(ReportFrame::kFontName, 9);
    newLine();
}

void PrintUWR::printBody() {
    printApplication();
    printCreditors();
    printProposedMortgages();
    printIncome();
    printRatios();
    printDecision();
    printTermsAndFees();
}

// Parses the text as an amount and formats it behind a dollar sign, so the printed form comes from
// amountValue and formatAmount, not from the input's layout.
std::string PrintUWR::dollars(const std::string& text) const {
    return "$" + formatter.formatAmount(formatter.amountValue(text));
}

void PrintUWR::setCells(std::initializer_list<Cell> list) {
    ReportFrame::setTabRow(*report, leftMargin, list);
}

// Each text goes to the next tab stop, so several cells calls can fill one row in sequence.
void PrintUWR::cells(std::initializer_list<std::string> texts) {
    for (const std::string& t : texts)
        report->tab(t);
}

// Example: last name "Smith", suffix "Jr" and first name "Ann" give "Smith Jr, Ann"; an empty
// suffix or first name drops its part and separator.
std::string PrintUWR::borrowerName(const std::string& item) const {
    const XMap b(item);
    std::string name = b.get("atLName");
    if (const std::string suffix = b.get("atSuffixD"); !suffix.empty()) name += " " + suffix;
    if (const std::string first = b.get("atFName"); !first.empty()) name += ", " + first;
    return name;
}

void PrintUWR::printApplication() {
    report->setFont(ReportFrame::kFontName, 10);

    setCells({{0.30, L},
              {0.05, L},
              {0.10, L, kRuled},
              {1.00, L, kRuled},
              {0.50, R},
              {0.50, L},
              {0.05, L},
              {2.50, C, kRuled},
              {0.15, R},
              {0.50, L},
              {0.05, L},
              {0.10, L, kRuled},
              {0.50, L, kRuled},
              {0.20, R},
              {0.30, L},
              {0.05, L},
              {0.10, L, kRuled},
              {0.50, L, kRuled}});
    // Eighteen texts for eighteen stops; the empty text before each value fills the short ruled
    // lead-in stop.
    cells({"Date", "", "", cd("anAppDt"), "", "Purpose", "", cd("prdType"), "", "Rep", "", "", cd("anInvCd"),
           "", "SIC", "", "", cd("SIC")});
    newLine();

    std::string names;
    const std::vector<std::string>& b = data.borrowers.items;
    // Up to two borrower names joined by " / "; any later borrowers are left out.
    for (size_t i = 0; i < std::min(b.size(), kNamedBorrowers); ++i)
        names += (i ? " / " : "") + borrowerName(b[i]);
    setCells({{0.60, L}, {0.05, L}, {0.10, L, kRuled}, {6.70, L, kRuled}});
    cells({"Borrower", "", "", names});
    newLine();

    setCells({{1.15, L},
              {0.05, L},
              {0.10, L, kRuled},
              {1.20, L, kRuled},
              {0.50, L},
              {0.50, L},
              {0.05, L},
              {0.10, L, kRuled},
              {1.20, L, kRuled},
              {0.50, L},
              {0.60, L},
              {0.05, L},
              {0.10, L, kRuled},
              {1.35, L, kRuled}});
    cells({"Amount of Contract", "", "", dollars(cd("anLoanAmt")), "", "Deposit", "", "",
           dollars(cd("anDwnPmt")), "", "Other Fin", "", "", dollars(cd("anPrpOthFinAmt"))});
    newLine();

    setCells({{1.15, L},
              {0.05, L},
              {0.10, L, kRuled},
              {1.20, L, kRuled},
              {0.50, L},
              {0.85, L},
              {0.05, L},
              {0.10, L, kRuled},
              {3.45, L, kRuled}});
    cells({"Amount to Finance", "", "", dollars(cd("anTtlFinAmt")), "", "Other Fin Text", "", "",
           cd("anOthFin")});
    newLine();
}

void PrintUWR::printCreditors() {
    newLine();
    setCells({{3.00, L, line::All},
              {2.00, L, kRightTopBottom},
              {1.20, R, kRightTopBottom},
              {1.25, R, kRightTopBottom}});
    cells({"      Creditor", " Account Number", "Monthly Payment  ", "Balance  "});
    newLine();

    const auto& records = data.trades.records;
    // The header row prints even when no debts follow; with no records, or a first record whose
    // count() is below four, the section ends after the header.
    if (records.empty() || records[0]->recordData.count() < 4) return;
    const DebtColumns col = debtColumns(records[0]->recordData);

    std::vector<Debt> debts;
    for (const auto& record : records) {
        const XMap& r = record->recordData;
        // Example: a balance of 1234.567 becomes 123456.7, rounds to 123457 and ends as 1234.57,
        // so sorting and totals use the printed cents.
        debts.push_back({std::round(formatter.amountValue(column(r, col.balance)) * 100) / 100,
                         column(r, col.creditor), column(r, col.account), column(r, col.payment),
                         column(r, col.type)});
    }
    std::stable_sort(debts.begin(), debts.end(), listedBefore);

    totalPayments = 0;
    totalBalances = 0;
    for (const Debt& d : debts) {
        const double payment = formatter.amountValue(d.payment);
        // The "Estimated Payment" debt becomes the proposed second mortgage and a type "H" debt
        // the proposed first; neither appears in the grid, but every debt adds to both totals.
        // When several match, the last in sorted order sets the figures.
        if (d.creditor == "Estimated Payment") {
            proposedSecondPayment = payment;
            proposedSecondBalance = d.balance;
        } else if (d.type == "H") {
            proposedFirstPayment = payment;
            proposedFirstBalance = d.balance;
        } else {
            cells({"  " + d.creditor, "  " + d.account, dollars(d.payment) + " ",
                   "$" + formatter.formatAmount(d.balance) + " "});
            newLine();
        }
        totalPayments += payment;
        totalBalances += d.balance;
    }
}

void PrintUWR::printProposedMortgages() {
    // The first stop spans 5.00, the grid's 3.00 creditor plus 2.00 account widths, so payment and
    // balance line up under the grid's own columns.
    setCells({{5.00, L, line::All}, {1.20, R, kRightTopBottom}, {1.25, R, kRightTopBottom}});
    const auto amount = [this](double v) { return "$" + formatter.formatAmount(v) + " "; };
    cells({" Proposed 1st Mtg", amount(proposedFirstPayment), amount(proposedFirstBalance)});
    newLine();
    cells({" Proposed 2nd Mtg", amount(proposedSecondPayment), amount(proposedSecondBalance)});
    newLine();
    report->setBold(true);
    cells({" Total", amount(totalPayments), amount(totalBalances)});
    report->setBold(false);
    newLine();
}

void PrintUWR::printIncome() {
    const std::vector<std::string>& b = data.borrowers.items;
    // The applicant is the first borrower and the co-borrower the second; a missing one is built
    // from an empty string.
    const XMap applicant(b.empty() ? std::string() : b[0]);
    const bool withCo = b.size() >= 2;
    const XMap co(withCo ? b[1] : std::string());
    totalIncome = 0;

    setCells({{1.50, L}, {0.10, L}, {0.20, C}, {1.20, C}, {0.20, R}, {0.20, C}, {1.20, C}});
    // Three empty cells move to stop 3, so "Borrower" and "CoBorrower" fall on the two 1.20
    // centred stops, 3 and 6.
    cells({"", "", ""});
    report->setBold(true);
    cells({"Borrower", "", "", "CoBorrower"});
    report->setBold(false);
    newLine();

    // Three ruled groups of a 0.10 lead-in, a 1.10 amount and a 0.20 closing cell: the applicant,
    // the co-borrower, and a third used only for combined other income.
    setCells({{1.50, L},
              {0.10, L},
              {0.10, C, kRuled},
              {1.10, R, kRuled},
              {0.20, C, kRuled},
              {0.20, R},
              {0.10, C, kRuled},
              {1.10, R, kRuled},
              {0.20, C, kRuled},
              {0.20, R},
              {0.10, C, kRuled},
              {1.10, R, kRuled},
              {0.20, C, kRuled}});
    const auto amount = [this](double v) { return "$" + formatter.formatAmount(v) + " "; };
    // One income row: the applicant's group, the co-borrower's when there is one, and
    // the closing cell that ends the last group's rule.
    const auto incomeRow = [&](const std::string& label, auto valueOf) {
        const double mine = valueOf(applicant);
        cells({label, " ", "", amount(mine), ""});
        totalIncome += mine;
        if (withCo) {
            const double theirs = valueOf(co);
            cells({" ", "", amount(theirs)});
            totalIncome += theirs;
        }
        cells({""});
        newLine();
    };
    // Builds a reader that parses field k of a borrower map as an amount.
    const auto key = [this](const char* k) {
        return [this, k](const XMap& m) { return formatter.amountValue(m.get(k)); };
    };
    incomeRow("Base Monthly Income:", key("!grsMonSal"));
    // Bonus income is the bonus field plus the overtime field.
    incomeRow("Bonus Monthly Income:", [this](const XMap& m) {
        return formatter.amountValue(m.get("!bonMonSal")) + formatter.amountValue(m.get("!bonMonOT"));
    });
    incomeRow("Rental Income:", key("!ntRntlMonInc"));

    const double other1 = formatter.amountValue(applicant.get("!othMonInc"));
    const double other2 = withCo ? formatter.amountValue(co.get("!othMonInc")) : 0;
    cells({"Other Income:", " ", "", amount(other1), ""});
    if (withCo)
        cells({" ", "", amount(other2)});
    else
        cells({"", "", ""});
    totalIncome += other1 + other2;
    // Example: other income of 200 and 300 prints 500 in the third group; when either is zero that
    // group stays blank.
    if (other1 > 0 && other2 > 0) cells({"", " ", "", amount(other1 + other2)});
    cells({""});
    newLine();

    // The source line appears only when some other income is positive.
    if (other1 > 0 || other2 > 0) {
        cells({"(Indicate Source)", "", "", cd("atOthIncSrc"), ""});
        if (withCo) cells({"", "", cd("atOth2IncSrc"), ""});
        newLine();
    }
}

void PrintUWR::printRatios() {
    newLine();
    setCells({{1.40, L}, {0.90, L}, {1.40, C}, {1.10, L}, {1.40, C}});
    cells({"Total Monthly Payments", "", "Total Income", "", "D/I Ratio"});
    newLine();

    // Example: payments 1500 and income 5000 give 30; zero income prints 0 instead of dividing.
    const double ratio = totalIncome != 0 ? totalPayments / totalIncome * 100 : 0;
    setCells({{1.40, C, kRuled}, {0.90, L}, {1.40, C, kRuled}, {1.10, L}, {1.40, C, kRuled}});
    report->setBold(true);
    cells({" $" + formatter.formatAmount(totalPayments) + " ", "",
           " $" + formatter.formatAmount(totalIncome) + " ", "",
           "  " + formatter.formatPercent(ratio) + "%"});
    report->setBold(false);
    newLine();
    newLine();

    // Rows a and b close a two-by-two box around the par and buy-up rates.
    setCells({{2.00, L},
              {0.30, L},
              {1.20, R, kRuled},
              {0.20, L, kRuled},
              {1.10, L},
              {0.70, C, line::Left | line::Top},
              {0.70, C, line::Right | line::Top}});
    cells({"Purchase Price/Appraised Value", "=   ", dollars(cd("!ttlColl")) + " ", "", "", "Par", "Buy-Up"});
    newLine();
    setCells({{2.00, L},
              {0.30, L},
              {1.20, R, kRuled},
              {0.20, L, kRuled},
              {1.10, L},
              {0.70, C, line::Left | line::Bottom},
              {0.70, C, line::Right | line::Bottom}});
    cells({"First Mortgage Balance", "=   ", dollars(cd("!ttlLiens")) + " ", "", "",
           " " + formatter.percentText(cd("anPar")) + "%", " " + formatter.percentText(cd("anBuyUp")) + "%"});
    newLine();

    // These four stops also serve the LTV row below.
    setCells({{2.00, L}, {0.30, L}, {1.20, R, kRuled}, {0.20, L, kRuled}});
    cells({"Proposed Second Lien", "=   ", dollars(cd("anLoanAmt")) + " ", ""});
    newLine();
    cells({"LTV", "=   ", formatter.percentText(cd("!ttlLTVPct")) + " ", "%"});
    newLine();
}

void PrintUWR::printDecision() {
    newLine();
    setCells({{1.10, L},
              {0.10, L, kRuled},
              {1.10, L, kRuled},
              {0.50, L},
              {0.70, L},
              {0.10, L, kRuled},
              {1.20, L, kRuled}});
    cells({"Date APPROVED", "", "", "", "DECLINED", "", ""});
    newLine();

    const std::vector<std::string>& conditions = data.requirements.items;
    const size_t n = conditions.size();
    if (n == 0) return;
    setCells({{5.00, L}});
    cells({"Subject to the following " + (n != 1 ? std::to_string(n) + " " : std::string()) + "condition" +
           (n != 1 ? "s" : "") + ":"});
    newLine();

    // Two conditions per row: 5 conditions give 3 rows, the last with an empty right cell.
    const size_t rows = (n + 1) / 2;
    for (size_t r = 1; r <= rows; ++r) {
        // One box around all rows: top on the first, bottom on the last (both when
        // there is only one row), sides on every row.
        int leftLines = line::Left, rightLines = line::Right;
        if (r == 1) leftLines |= line::Top, rightLines |= line::Top;
        if (r == rows) leftLines |= line::Bottom, rightLines |= line::Bottom;
        // With one condition only the left cell is written, so it takes the right line too and
        // closes the box alone.
        if (n == 1) leftLines |= line::Right;
        setCells({{3.725, L, leftLines}, {3.725, L, rightLines}});
        const size_t i = 2 * (r - 1);
        cells({" " + conditions[i]});
        if (n != 1) cells({" " + (i + 1 < n ? conditions[i + 1] : std::string())});
        newLine();
    }
    newLine();
}

void PrintUWR::printFeePart(size_t k) {
    // k counts from 1; a k past the kept fees or past eight prints nothing, so with three fees
    // parts 4 to 8 leave their stops empty.
    if (k > std::min(keptFees_.size(), kPrintedFees)) return;
    const Fee& f = keptFees_[k - 1];
    // The three empty texts carry the writer from the caller's last cell to the description stop;
    // each calling row writes exactly three texts fewer than the stops before the fee group.
    cells({"", "", "", f.description, "", f.amount + " ", "", f.financed});
    // Points print only when some kept fee has non-zero points and this fee does too.
    if (showPoints_ && formatter.strToFloatDef(f.points, 0) != 0) cells({"", f.points});
}

void PrintUWR::printTermsAndFees() {
    newLine();

    std::vector<std::string> notes;
    for (const std::string& item : data.comments.items) {
        const XMap comment(item);
        if (comment.get("cmtTypD") == "Review") notes.push_back(comment.get("cmtA"));
    }
    // Pads to at least three notes with empty texts, so rows 4, 6 and 8 can read notes 0 to 2; any
    // notes past the third are not printed.
    notes.resize(std::max(notes.size(), kPrintedNotes));

    keptFees_.clear();
    showPoints_ = false;
    for (const std::string& item : data.fees.items) {
        const XMap fee(item);
        const std::string description = fee.get("anFeeDesc"), amount = fee.get("anFeeAct");
        // Fees lacking a description or an amount are dropped and left out of the count.
        if (description.empty() || amount.empty()) continue;
        keptFees_.push_back(
            {description, dollars(amount), fee.get("anFeeFinC") == "true" ? "X" : "", fee.get("anFeePct")});
        if (formatter.strToFloatDef(keptFees_.back().points, 0) != 0) showPoints_ = true;
    }
    const size_t nFees = keptFees_.size();

    // The fee columns every row shares from 3.50 in on.
    const Cell description{1.70, L}, gap{0.10, C}, amount{0.70, R}, financed{0.60, C}, points{0.40, C};

    // The first eleven stops add up to 0.30 + 0.05 + 0.50 + 0.40 + 0.05 + 0.50 + 0.20 + 0.40 +
    // 0.40 + 0.50 + 0.20 = 3.50, the fee group's start in the later rows too, where 0.90 + 0.90 +
    // 0.20 + 0.40 + 0.40 + 0.50 + 0.20 and 0.90 + 1.50 + 0.40 + 0.50 + 0.20 also reach 3.50.
    setCells({{0.30, L},
              {0.05, C},
              {0.50, C, kRuled},
              {0.40, R},
              {0.05, C},
              {0.50, C, kRuled},
              {0.20, C},
              {0.40, C},
              {0.40, C},
              {0.50, L},
              {0.20, C},
              {1.70, L, kRuled},
              gap,
              {0.70, R, kRuled},
              gap,
              {0.60, C, kRuled},
              gap,
              {0.40, C, kRuled}});
    cells({"Term", "", cd("!term"), "Rate", "", cd("anIntRate"), "", "FICO"});
    if (nFees != 0) {
        // The count covers every kept fee, including those past the eight that get printed.
        cells({"", "Fees: " + std::to_string(nFees), "", "Description", "", "Amount ", "", "Financed"});
        if (showPoints_) cells({"", "Points"});
    }
    newLine();

    setCells({{0.90, L},
              {0.90, L, kRuled},
              {0.20, C},
              {0.40, C},
              {0.40, C},
              {0.50, L},
              {0.20, C},
              description,
              gap,
              amount,
              gap,
              financed,
              gap,
              points});
    // The risk score sits on stop 3, which starts at 0.90 + 0.90 + 0.20 = 2.00 with width 0.40,
    // the same place as the FICO heading above.
    cells({"Loan Amount", " " + dollars(cd("anLoanAmt")) + " ", "", cd("!rskScore")});
    printFeePart(1);
    newLine();
    cells({"Payments", " " + dollars(cd("anPmtAmt")) + " ", "", ""});
    printFeePart(2);
    newLine();

    setCells({{0.90, L},
              {1.50, C},
              {0.40, C},
              {0.50, L},
              {0.20, C},
              description,
              gap,
              amount,
              gap,
              financed,
              gap,
              points});
    cells({"               Notes", ""});
    printFeePart(3);
    newLine();

    // Three ruled note lines with an unruled line between each two.
    for (size_t row = 4; row <= 8; ++row) {
        // Rows 4, 6 and 8 are ruled note lines reading notes 0, 1 and 2; rows 5 and 7 stay
        // unruled; every row also prints the fee part of its own number.
        const bool noteLine = row % 2 == 0;
        setCells({{2.50, L, noteLine ? kRuled : 0},
                  {0.20, L},
                  {0.10, C},
                  {0.50, L},
                  {0.20, C},
                  description,
                  gap,
                  amount,
                  gap,
                  financed,
                  gap,
                  points});
        cells({noteLine ? notes[(row - 4) / 2] : std::string(), ""});
        printFeePart(row);
        // The line steps after the last row would carry only a header onto a new page.
        if (row == 8) frame.endOfReport();
        newLine();
    }
}

} // namespace qv::reports
