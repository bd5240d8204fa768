// The decision sections of the version-5 summary sheet: officer comments, the financial
// summary of each borrower, credit summary and debt recap, the recommended decision and
// its details, comments, cross-sell products, the selected and the reported bureau
// scores, and each borrower's credit-bureau data.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/vcl/Encoding.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"
#include "reports/customer/Printbsk.h"
#include "reports/customer/Tttovecs.h"
#include "shell/Libshell.h"
#include "xlib/Xmask.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

// The face every section here sets: at 10 points for the officer comments' room test, and at
// kBodySize for the body rows.
constexpr const char* kFont = ReportFrame::kFontName;
constexpr double kBodySize = 8;
// Most label/value layouts start their first stop at this offset in inches. The officer comments
// start at 0.25 and the score factors at 0.5.
constexpr double kRowLeft = 0.4; // first stop of the label/value rows

// One tab stop as the layouts give it: 'L', 'R' or 'C', and its width in inches.
struct Stop {
    // Only 'R' and 'C' are read; any other character, 'L' included, gives a left-justified stop.
    char justify;
    double width;
};

// Clears the stops and sets them side by side from `left`; `lines` are the box lines of
// every stop.
void setStops(PageWriter& w, double left, std::initializer_list<Stop> stops, int lines = 0) {
    // Each Stop becomes a ReportFrame::TabStop with its width, justification and box lines, in the
    // given order. Because setTabRow places them side by side from `left`, left 0.4 with widths
    // 1.5 and 1.25 starts the second stop at 1.9 inches.
    std::vector<ReportFrame::TabStop> row;
    for (const Stop& s : stops) {
        const Justify j = s.justify == 'R'   ? Justify::Right
                          : s.justify == 'C' ? Justify::Center
                                             : Justify::Left;
        // Every stop of one call gets the same box lines. The table headers pass boxline::Bottom
        // and then call again with 0 for their rows.
        row.push_back({s.width, j, lines});
    }
    ReportFrame::setTabRow(w, left, row);
}

// A cell of a row: its text, and whether it prints in bold.
struct Cell {
    std::string text;
    bool bold = false;
};
// Marks a cell for printBold; plain cells go to the writer's tab unchanged.
Cell bold(std::string text) {
    return {std::move(text), true};
}

// Prints the cells into the next stops, then one line down.
void printRow(PrintBSK& sheet, std::initializer_list<Cell> cells) {
    // Cells fill the stops from left to right. An empty cell still takes its stop, which is how
    // rows skip to a later column.
    for (const Cell& c : cells) {
        if (c.bold)
            sheet.printBold(c.text);
        else
            sheet.report->tab(c.text);
    }
    // The line feed goes through nextLine, so a row that passes the bottom margin starts a new
    // page with its header.
    sheet.nextLine();
}

// Only a count of exactly 1 keeps the word singular: 0 gives "Reasons:", 1 gives "Reason:" and 3
// gives "Reasons:".
std::string countHeading(const char* word, int n) {
    return std::string(word) + (n == 1 ? "" : "s") + ":";
}

// Table rows sort as records, field by field, letters folded to one case; the end of a
// field ranks first, then "|", then every other character.
int rank(char c) {
    // '|' ranks 0 and every other character ranks 1 plus its folded code, so '|' sorts below every
    // character. The end of a field ranks lower still, through the checks in fieldsBefore.
    return c == '|' ? 0 : 1 + platform::foldCaseCp1252(static_cast<unsigned char>(c));
}
bool fieldsBefore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Only the fields that both records have are compared. If a record matches a longer one on all
    // of them, neither sorts before the other.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const std::string &x = a[i], &y = b[i];
        // Finds the first position where the two fields differ in rank; characters of equal rank
        // count as matching.
        const auto [px, py] = std::mismatch(x.begin(), x.end(), y.begin(), y.end(),
                                            [](char p, char q) { return rank(p) == rank(q); });
        // The two fields are equal in rank over their whole length, so the next field decides.
        if (px == x.end() && py == y.end()) continue;
        // One field is a prefix of the other, and the shorter sorts first: "ab" comes before
        // "ab|c" and before "abc".
        if (px == x.end() || py == y.end()) return px == x.end();
        return rank(*px) < rank(*py);
    }
    // Records that are equal over the compared fields are unordered, which stable_sort turns into
    // keeping their received order.
    return false;
}

// A list text with no element: nothing of it is lost when it prints no row.
bool isEmptyListText(const std::string& text) {
    // Only a text of one or two characters that starts with the list opener or '[' counts. An
    // empty string is not list text, so callers test for emptiness separately.
    return text.size() <= 2 && !text.empty() && (text[0] == vectorBegin[0] || text[0] == '[');
}

// Leading and trailing blanks and control characters cut off.
std::string trimmed(const std::string& text) {
    // Any byte at or below the space, read unsigned, is blank, including tab, CR, LF and NUL.
    // Bytes of 128 and up are kept.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // An empty or all-blank text leaves first at the end and last at the start, so the result is
    // empty rather than an inverted range; "  712 " gives "712".
    return first < last ? std::string(first, last) : std::string();
}

// An amount in the sheet's format, read past "$" and thousands separators.
std::string amount(const RepUtil& u, const std::string& text) {
    // The reading and formatting belong to RepUtil; this only names the step for the money cells.
    return u.amountText(text);
}

} // namespace

// --- Officer Comments ---

void PrintBSK::printOfficerComments() {
    // Every section works through the writer of the running pass, so startPass must have stored it
    // before any section runs.
    PageWriter& w = *report;
    // The room test below counts lines of this 10-point font, before the body rows switch to
    // kBodySize.
    w.setFont(kFont, 10);
    const int comments = data.comments.count();
    const int reasons = data.reasons.count();
    // Room is reserved for the reasons and eight fixed lines; the comment rows are not counted in
    // it.
    checkPageBreak(reasons + 8);
    printSectionTitle("Officer Comments");
    w.setFont(kFont, kBodySize);

    // Six stops covering 7.9 inches from 0.25: a label and a bold value each for decision, date
    // and basis.
    setStops(w, 0.25, {{'L', 0.6}, {'L', 1.0}, {'L', 0.3}, {'L', 1.1}, {'L', 0.4}, {'L', 4.5}});
    printRow(*this, {{"Decision:"},
                     bold(loanValue("dcDcsn")),
                     {"Date:"},
                     bold(loanValue("dcDcsnDt")),
                     {"Basis:"},
                     bold(loanValue("dcBasis"))});

    // Records are sorted whole; a value holding "|" stays in its own column. A record
    // whose text is a list of lines prints one row per line, the later ones under blank
    // leading cells.
    using Record = std::vector<std::string>;
    // Takes the records by value and sorts them with fieldsBefore. textField is the column that
    // may hold a list, and plainText decides what that column shows for a record whose text parses
    // to no lines.
    auto sortedRows = [](std::vector<Record> records, size_t textField, const auto& plainText) {
        std::stable_sort(records.begin(), records.end(), fieldsBefore);
        std::vector<Record> rows;
        for (const Record& r : records) {
            const XVector lines(r[textField]);
            // No lines were parsed, so the record gives one row, with its text cell replaced by
            // plainText's result.
            if (lines.count() == 0) {
                rows.push_back(r);
                rows.back()[textField] = plainText(r[textField]);
                continue;
            }
            for (size_t i = 0; i < lines.items.size(); ++i) {
                Record row(r.size(), " ");
                if (i == 0) row = r;
                row[textField] = lines.items[i];
                rows.push_back(std::move(row));
            }
        }
        return rows;
    };
    // Every cell of every row prints bold. Bold is turned off after the table, and one blank line
    // follows it.
    auto printRows = [&](const std::vector<Record>& rows) {
        w.setBold(true);
        for (const Record& row : rows) {
            // Cells take the stops in order, so each record needs as many fields as the stops set
            // just before it.
            for (const std::string& cell : row)
                w.tab(cell);
            nextLine();
        }
        w.setBold(false);
        nextLine();
    };

    setStops(w, 0.25, {{'L', 7.5}});
    printRow(*this, {{countHeading("Reason", reasons)}});
    // The type is centred in 0.6 inches, the code sits in 0.4, and the reason text has the
    // remaining 6.25.
    setStops(w, 0.25, {{'C', 0.6}, {'L', 0.4}, {'L', 6.25}});
    printRow(*this, {{"Type"}, {"Code"}, {"Reason"}});
    std::vector<Record> records;
    for (const std::string& item : data.reasons.items) {
        const XMap r(item);
        // The field order here is also the sort order: type first, then code, then the reason
        // text.
        records.push_back({r.get("type"), r.get("code"), r.get("rsn")});
    }
    // A reason sent as plain text prints as it is.
    printRows(sortedRows(std::move(records), 2, [](const std::string& text) { return text; }));

    setStops(w, 0.25, {{'L', 7.5}});
    printRow(*this, {{countHeading("Comment", comments)}});
    // Type and date are centred and the user is left-justified, followed by 6.05 inches of comment
    // text.
    setStops(w, 0.25, {{'C', 0.6}, {'C', 1.0}, {'L', 0.6}, {'L', 6.05}});
    printRow(*this, {{"Type"}, {"Date"}, {"User"}, {"Comment"}});
    records.clear();
    for (const std::string& item : data.comments.items) {
        const XMap c(item);
        // Sorted by type, then by the date text, then by user and comment.
        records.push_back({c.get("cmtTypD"), c.get("cmtDt"), c.get("cmtUser"), c.get("cmtA")});
    }
    // A comment travels as a list of lines; one sent as plain text is not shown.
    int plainComments = 0;
    // The counter is captured by reference. plainText runs once for each record whose text parses
    // to no lines.
    std::vector<Record> rows = sortedRows(std::move(records), 3, [&](const std::string& text) {
        // Empty texts and empty list texts are not counted, since nothing of them is lost. Every
        // other text of this kind is counted and replaced by a single blank cell.
        if (!text.empty() && !isEmptyListText(text)) ++plainComments;
        return std::string(" ");
    });
    for (Record& row : rows) // a time stamp loses its seconds
        if (row[1].size() == 19 && row[1][16] == ':') row[1].resize(16);
    // One notice covers the whole section and gives the count of comments left out.
    if (plainComments > 0)
        logDataNotice("PrintBSK: " + std::to_string(plainComments) +
                      " officer comment text(s) sent as plain text, not as a list of lines, left out");
    printRows(rows);
}

// --- Financial Summary ---

void PrintBSK::printOrlenFinancialSummary() {
    PageWriter& w = *report;
    const RepUtil& u = formatter;
    // A row of up to three label/value pairs: each label ends where its value begins.
    auto setPairs = [&w] {
        // Widths 1.5, 1.25, 1.25, 1.25, 1.5 and 1.25 from 0.4, so the right-justified labels meet
        // their left-justified values at 1.9, 4.4 and 7.15 inches.
        setStops(w, kRowLeft, {{'R', 1.5}, {'L', 1.25}, {'R', 1.25}, {'L', 1.25}, {'R', 1.5}, {'L', 1.25}});
    };
    // Each borrower gets a Financial Summary section of its own, with its own room test and title.
    for (const std::string& item : data.borrowers.items) {
        const XMap b(item);
        const XMap bureau(b.get("REPORT"));
        // Only the exact text "true" counts; any other value, or none, selects the layout without
        // bureau data.
        const bool hasBureauData = bureau.get("_cbDataC") == "true";
        const TTToVecs debts(b.get("dcTrSmyT"));
        // The record count sizes the room test and also decides whether the debt table prints.
        const size_t debtRecords = debts.recordCount();
        // value shows the borrower's text as it is, while money passes it through amount first;
        // both print bold.
        auto value = [&b](const char* key) { return bold(b.get(key)); };
        auto money = [&](const char* key) { return bold(amount(u, b.get(key))); };

        // With bureau data the section is shorter: the debt records plus 15 lines, otherwise plus
        // 20. The lines are counted in the font in force at the time of the test.
        checkPageBreak(double(debtRecords) + (hasBureauData ? 15 : 20));
        printSectionTitle("Financial Summary");
        w.setFont(kFont, kBodySize);
        if (debtRecords > 0) {
            const std::initializer_list<Stop> debtStops = {{'L', 1.75}, {'L', 1.5},  {'L', 1.0}, {'L', 1.0},
                                                           {'L', 0.5},  {'L', 1.25}, {'L', 0.5}};
            // The header row gets a bottom box line under each stop, and the rows then use the
            // same widths without lines.
            setStops(w, kRowLeft, debtStops, boxline::Bottom);
            printTTHeader(debts);
            setStops(w, kRowLeft, debtStops);
            printTTLines(debts);
            nextLine();
        }

        setPairs();
        // Without bureau data the section prints the two debt ratios and the total payments, then
        // the original factors, then the underwriter's factors. Each block is followed by a blank
        // line.
        if (!hasBureauData) {
            printRow(*this, {{"Vantrel Debt Ratio: "},
                             value("dcDbtRt"),
                             {"LC Debt Ratio: "},
                             value("lcDbtRt"),
                             {"Total Vantrel Pmts: "},
                             money("dcTtlDbt")});
            // Two empty cells pass over the first pair, so the projected ratio sits under LC Debt
            // Ratio.
            printRow(*this, {{""}, {""}, {"Vantrel Proj Debt Ratio: "}, value("dcPrjDbtRt")});
            nextLine();
            printSubHeading("Original Application Factors used in Automated Decisioning");
            printRow(*this, {{"Housing Pmt: "},
                             money("dcTtlHs"),
                             {"Other Expenses: "},
                             money("lcOthExp"),
                             {"Application Loan Pmt: "},
                             money("lcAppLnPmt")});
            printRow(*this, {{"Total Monthly Adj: "},
                             value("lcTlMoAdj"),
                             {"LC Proj Debt Ratio: "},
                             value("lcPrjDbtRt"),
                             {"Total LC Pmts: "},
                             money("lcTlMoPmt")});
            nextLine();
            printSubHeading("Current Application Factors being utilized by Underwriter");
            printRow(*this, {{"Housing Pmt: "},
                             money("dcTtlHsUW"),
                             {"Other Expenses: "},
                             money("lcOthExpUW"),
                             {"Application Loan Pmt: "},
                             money("lcAppLnPmtUW")});
            printRow(*this, {{"Total Monthly Adj: "},
                             money("lcTlMoAdjUW"),
                             {"LC Proj Debt Ratio: "},
                             value("lcPrjDbtRtUW"),
                             {"Total LC Pmts: "},
                             money("lcTlMoPmtUW")});
            nextLine();
        } else {
            // With bureau data a single row holds the housing payment, the projected ratio and the
            // total payments.
            printRow(*this, {{"Housing Pmt: "},
                             money("dcTtlHs"),
                             {"Vantrel Proj Debt Ratio: "},
                             value("dcPrjDbtRt"),
                             {"Total All Pmts: "},
                             money("dcTtlDbt")});
        }

        // A heading row over the three column pairs, with each heading in the wide value stop
        // after an empty label stop.
        setStops(w, kRowLeft, {{'R', 0.75}, {'L', 2.0}, {'R', 1.0}, {'L', 1.0}, {'R', 1.0}, {'L', 2.0}});
        printRow(*this, {{""},
                         bold("Monthly Income Summary"),
                         {""},
                         bold("Ratios"),
                         {""},
                         bold("Residual Income Summary")});
        // The total is summed from the three income keys as numbers, not read from a stored total.
        // Values of 4000, 500 and 250 show 4750 in formatAmount's format.
        const double individualIncome = u.amountValue(b.get("!grsMonSal")) +
                                        u.amountValue(b.get("!bonMonSal")) +
                                        u.amountValue(b.get("!othMonInc"));
        // Back to the pair stops for the five summary rows.
        setPairs();
        // The middle pair of these rows depends on hasBureauData. With it, the ratios read total,
        // revolving, housing and revolving line. Without it they read revolving, housing and
        // revolving line, and the fourth row's middle pair is blank.
        printRow(*this, {{"Gross Income: "},
                         money("!grsMonSal"),
                         {hasBureauData ? "Total Debt: " : "Revolving Debt: "},
                         value(hasBureauData ? "dcDbtRt" : "dcRvDbtRt"),
                         {"Total Income: "},
                         money("!grsMonInc")});
        printRow(*this, {{"+ OT/Bonus/Commission: "},
                         money("!bonMonSal"),
                         {hasBureauData ? "Revolving Debt: " : "Housing Debt: "},
                         value(hasBureauData ? "dcRvDbtRt" : "!hsDebtRatio"),
                         {"- Residual Adj: "},
                         money("!resIncAdj")});
        printRow(*this, {{"+ Other Income: "},
                         money("!othMonInc"),
                         {hasBureauData ? "Housing Debt: " : "Total Revolving Line: "},
                         value(hasBureauData ? "!hsDebtRatio" : "lcTlRvCLRt"),
                         {"- Total All Pmts: "},
                         money("dcTtlDbt")});
        printRow(*this, {{"= Individual Total Income: "},
                         bold(u.formatAmount(individualIncome)),
                         {hasBureauData ? "Total Revolving Line: " : ""},
                         hasBureauData ? value("cbcTlCrdAvlRvRt") : bold(""),
                         {"= Net Residual Inc: "},
                         money("!netResInc")});
        // The net disposable values come from the cbc keys when there is bureau data and from the
        // lc keys when there is not.
        printRow(*this, {{"Combined Income: "},
                         money("!cmbInc"),
                         {"Net Disposable Debt: "},
                         value(hasBureauData ? "cbcNtDspDbtRt" : "lcNtDspDbtRt"),
                         {"Net Disposable Income: "},
                         money(hasBureauData ? "cbcNtDspInc" : "lcNtDspInc")});
        // A blank line ends each borrower's section.
        nextLine();
    }
}

// --- Credit Summary and Debt Recap ---

void PrintBSK::printOrlenCreditSummary() {
    PageWriter& w = *report;
    // Reads the loan-level classification map through loanValue and prints the value bold.
    auto value = [this](const char* key) { return bold(loanValue(key)); };
    // Each step writes a trace line, so the trace shows which table's parsing was reached.
    qv::shell::traceLine("Start printOrlenCreditSummary");
    qv::shell::traceLine(" ssTT init");
    const TTToVecs scores(loanValue("anScSmyT"));
    qv::shell::traceLine(" disTT init");
    const TTToVecs debtIncome(loanValue("anDISmyT"));
    qv::shell::traceLine(" inits OK");

    // Room for the records of both tables plus ten lines, counted in the font in force before the
    // title.
    checkPageBreak(double(scores.recordCount() + debtIncome.recordCount()) + 10);
    printSectionTitle("Credit Summary");
    nextLine();
    w.setFont(kFont, kBodySize);

    // The product stands alone in a 5-inch value stop after a right-justified 1.25-inch label.
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 5.0}});
    printRow(*this, {{"Product: "}, value("_anProdTypeD")});
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 1.25}, {'R', 1.25}, {'L', 1.25}, {'R', 1.5}, {'L', 1.25}});
    printRow(*this, {{"# of Payments: "},
                     value("_anNumPmt"),
                     {"Payment Period: "},
                     value("_anPmtPrdD"),
                     {"Total Amount Financed: "},
                     value("_anTtlFinAmt")});
    printRow(*this, {{"Total Collateral Value: "},
                     value("_!ttlColl"),
                     {"Combined LTV: "},
                     value("_!ttlLTVPct"),
                     {"Estimated Payment: "},
                     value("_anEstPmtAmt")});
    // A 4-inch right-justified label stop pushes the decision to the far right, so its value
    // starts at 6.9 inches.
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 1.25}, {'R', 4.0}, {'L', 1.25}});
    printRow(*this, {{"Total Debt with Us: "},
                     value("_drTtlDbt"),
                     {"Current System Decision/Recommendation: "},
                     value("_an_decision")});
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 3.0}, {'R', 1.25}, {'L', 0.5}, {'R', 0.5}, {'L', 0.5}});
    printRow(*this, {{"Decision Party: "},
                     value("_an_decision_party"),
                     {"Application Score: "},
                     value("_!appScore"),
                     {"Cutoff: "},
                     value("_pe_cutoff")});
    nextLine();

    setStops(w, kRowLeft, {{'L', 4.0}});
    printRow(*this, {bold("Score Summary:")});
    const std::initializer_list<Stop> scoreStops = {
        {'L', 1.25}, {'L', 1.25}, {'L', 1.25}, {'L', 1.25}, {'L', 1.25}};
    // Five 1.25-inch columns under the header's bottom rule.
    setStops(w, kRowLeft, scoreStops, boxline::Bottom);
    printTTHeader(scores);
    setStops(w, kRowLeft, scoreStops);
    printTTLines(scores);
    nextLine();

    setStops(w, kRowLeft, {{'L', 4.0}});
    printRow(*this, {bold("Debt/Income Summary:")});
    // Up to eight columns; a table of more prints nothing past the last stop.
    const bool wide = debtIncome.fieldCount() > 5;
    // Header and rows use the same widths; lines is boxline::Bottom for the header and 0 for the
    // rows.
    auto setDebtIncomeStops = [&](int lines) {
        if (wide)
            setStops(w, kRowLeft,
                     {{'L', 1.25},
                      {'L', 1.25},
                      {'L', 1.25},
                      {'L', 0.75},
                      {'L', 0.75},
                      {'L', 0.75},
                      {'L', 0.75},
                      {'L', 0.75}},
                     lines);
        else
            setStops(w, kRowLeft, {{'L', 1.25}, {'L', 1.25}, {'L', 1.25}, {'L', 0.75}, {'L', 0.75}}, lines);
    };
    setDebtIncomeStops(boxline::Bottom);
    printTTHeader(debtIncome);
    setDebtIncomeStops(0);
    printTTLines(debtIncome);
    // Two line feeds follow this table, where most tables here get one.
    nextLine();
    nextLine();
    qv::shell::traceLine("Finish printOrlenCreditSummary");
}

void PrintBSK::printOrlenDebtRecap() {
    PageWriter& w = *report;
    auto value = [this](const char* key) { return bold(loanValue(key)); };
    // A bold X for a marked box and an empty bold cell otherwise.
    auto mark = [](bool on) { return bold(on ? "X" : ""); };
    // drApplcbR "0" marks the first row and "1" marks the second. Any other value, empty included,
    // marks neither.
    const std::string owing = loanValue("drApplcbR");

    // A fixed eight lines, since the section holds no list.
    checkPageBreak(8);
    printSectionTitle("Debt Recap");
    w.setFont(kFont, kBodySize);
    nextLine();
    // Seven stops: the 0.25-inch mark, 3.0 inches of text, a right-justified label ending at 5.65
    // inches and a right-justified 1.0-inch value, then two 0.25-inch stops and the 1.25-inch
    // Completed label.
    setStops(w, kRowLeft,
             {{'R', 0.25}, {'L', 3.0}, {'R', 2.0}, {'R', 1.0}, {'R', 0.25}, {'R', 0.25}, {'L', 1.25}});
    printRow(*this, {mark(owing == "0"),
                     {"  Borrower does not have debt with us"},
                     {"This loan request: "},
                     value("drRqAmt")});
    printRow(*this,
             {mark(owing == "1"), {"  Borrower has debt with us"}, {"Other Secured: "}, value("drOthSec")});
    // Two empty cells keep the mark and text stops blank, so the amounts line up under the first
    // two.
    printRow(*this, {{""}, {""}, {"Real Estate Secured: "}, value("drRESec")});
    printRow(*this, {{""}, {""}, {"Cash Secured: "}, value("drCashSec")});
    printRow(*this, {{""}, {""}, {"Unsecured: "}, value("drUnSec")});
    nextLine();
    // The fifth stop stays empty. The sixth holds the completed mark, which is set only when
    // drCompC is "true".
    printRow(*this, {{""},
                     {""},
                     {"Total Debt with Us: "},
                     value("drTtlDbt"),
                     {""},
                     mark(loanValue("drCompC") == "true"),
                     {"Completed"}});
    nextLine();
}

// --- Current System Recommended Decision and Decision Details ---

void PrintBSK::printOrlenCurSysRecDecision() {
    PageWriter& w = *report;
    auto value = [this](const char* key) { return bold(loanValue(key)); };
    // Each factor of the list prints on a line of its own; an empty list leaves just the heading.
    const XVector factors(loanValue("an_decision_factor_list"));

    // Room for one line per factor plus five.
    checkPageBreak(factors.count() + 5);
    printSectionTitle("Current System Recommended Decision");
    w.setFont(kFont, kBodySize);
    nextLine();
    setStops(w, kRowLeft, {{'L', 1.5}, {'L', 1.75}, {'R', 1.25}, {'L', 2.5}});
    // Party and date share one bold cell, separated by two blanks; either of them may be empty.
    printRow(*this, {{"Decision/Recommendation:"},
                     value("an_decision"),
                     {"Decision Party: "},
                     bold(loanValue("an_decision_party") + "  " + loanValue("dcDcsnDt"))});
    setStops(w, kRowLeft, {{'L', 1.5}, {'L', 3.0}, {'R', 2.75}, {'L', 0.5}});
    printRow(
        *this,
        {{"Decision Based upon:"}, value("dcBasis"), {"Review Approvals Below: "}, value("!prdARBScore")});
    // A 4.5-inch right-justified stop ends the score label at 4.9 inches, and the cutoff pair
    // follows to its right.
    setStops(w, kRowLeft, {{'R', 4.5}, {'L', 0.5}, {'R', 2.25}, {'L', 0.5}});
    printRow(*this, {{"Application Score: "}, value("!appScore"), {"Cutoff: "}, value("pe_cutoff")});
    // An empty bold cell holds the score column, so the decline limit lands under the cutoff.
    printRow(*this, {{""}, bold(""), {"Review Declines Above: "}, value("!prdARAScore")});

    setStops(w, kRowLeft, {{'L', 7.0}});
    printRow(*this, {{"Reasons for Review:"}});
    // The first factor prints on the line after the heading, and each later one first ends the
    // line before it. The nextLine after the loop ends the last factor, so N factors take N lines
    // and no factors leave one blank line.
    for (size_t i = 0; i < factors.items.size(); ++i) {
        if (i > 0) nextLine();
        printBold(factors.items[i]);
    }
    nextLine();
}

void PrintBSK::printOrlenDecisionDetails() {
    PageWriter& w = *report;
    auto value = [this](const char* key) { return bold(loanValue(key)); };
    const XVector overrides(loanValue("an_override_reason_list"));
    const XVector stipulations(loanValue("_stpL"));
    const TTToVecs declines(loanValue("_dcDeclineT"));
    const TTToVecs basis(loanValue("_dcBaseT"));

    // Room for all four lists and tables plus six lines.
    checkPageBreak(double(declines.recordCount() + basis.recordCount()) + overrides.count() +
                   stipulations.count() + 6);
    printSectionTitle("Decision Details");
    nextLine();
    w.setFont(kFont, kBodySize);
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 1.25}, {'R', 1.25}, {'L', 2.5}});
    printRow(*this, {{"Decision: "}, value("dcPrvDcsn"), {"Current Status: "}, value("dcStatus")});
    setStops(w, kRowLeft, {{'R', 1.25}, {'L', 1.5}, {'L', 2.25}, {'R', 1.25}, {'L', 1.25}});
    // Underwriter and decision date go into consecutive stops, with no label between them.
    printRow(*this, {{"Underwriter: "},
                     value("dcPrvUW"),
                     value("dcPrvDcsnDt"),
                     {"Max Sys Approved Amt:"},
                     value("_anAmtMax")});

    // A label, its list's first item beside it and every further item under that one.
    auto printList = [&](const char* label, const XVector& list, auto shown) {
        // The stops are reset on every call, because the row before may have left others in place.
        setStops(w, kRowLeft, {{'R', 1.25}, {'L', 6.0}});
        w.tab(label);
        for (size_t i = 0; i < list.items.size(); ++i) {
            // Each later item first ends the line, then an empty cell passes over the label stop
            // so that the item sits under the first one.
            if (i > 0) {
                nextLine();
                w.tab("");
            }
            printBold(shown(list.items[i]));
        }
        // One feed ends the last item's line and the second leaves a blank line. An empty list
        // prints its label alone on the line.
        nextLine();
        nextLine();
    };
    printList("Reasons to Override: ", overrides, [](const std::string& item) { return item; });
    // Stipulation items show only the part after their key-value separator.
    printList("Stipulations: ", stipulations, [](const std::string& item) { return valueAfterKV(item); });

    // A caption, then the host's table under a rule in its own stops.
    auto printTable = [&](const char* caption, const TTToVecs& table, std::initializer_list<Stop> stops) {
        // The caption row uses a single 4-inch stop, set before the table's own stops.
        setStops(w, kRowLeft, {{'L', 4.0}});
        printRow(*this, {{caption}});
        setStops(w, kRowLeft, stops, boxline::Bottom);
        printTTHeader(table);
        setStops(w, kRowLeft, stops);
        printTTLines(table);
        nextLine();
    };
    // Both tables go through printTable, but each sets three widths of its own, 7.25 and 7.5
    // inches in total.
    printTable("Decline Reason(s):", declines, {{'L', 2.5}, {'L', 0.75}, {'L', 4.0}});
    printTable("Credit Decision based upon:", basis, {{'L', 3.0}, {'L', 1.0}, {'L', 3.5}});
}

// --- Comments and Cross-Sell Products ---

void PrintBSK::printOrlenComments() {
    PageWriter& w = *report;
    const XVector comments(loanValue("_cmtL"));

    // One line per comment plus three.
    checkPageBreak(comments.count() + 3);
    printSectionTitle("Comments");
    w.setFont(kFont, kBodySize);
    setStops(w, kRowLeft, {{'R', 4.0}, {'L', 1.25}});
    // The type label prints with an empty bold value, since no key fills it.
    printRow(*this, {{"Type: "}, bold("")});
    setStops(w, kRowLeft, {{'L', 7.0}});
    // Each comment prints bold on a row of its own, in a single 7-inch stop.
    for (const std::string& comment : comments.items)
        printRow(*this, {bold(comment)});
    nextLine();
    nextLine();
}

void PrintBSK::printOrlenCrossSellProducts() {
    PageWriter& w = *report;
    const TTToVecs products(loanValue("xsPrdT"));
    const XVector status(loanValue("xsErrL"));

    // Room for the product records and the status lines plus four.
    checkPageBreak(double(products.recordCount()) + status.count() + 4);
    printSectionTitle("Cross-Sell Products");
    nextLine();
    w.setFont(kFont, kBodySize);
    setStops(w, kRowLeft, {{'L', 2.0}, {'R', 2.0}, {'L', 3.25}});
    // The first two cells are labels only; the decision party fills the third stop in bold.
    printRow(*this, {{"Cross Sell Product: "}, {"Offer to: "}, bold(loanValue("xsDcsnParty"))});
    // Seven columns; a table of more prints nothing past the last stop.
    const std::initializer_list<Stop> stops = {{'L', 1.0}, {'L', 1.5}, {'L', 1.0}, {'L', 0.5},
                                               {'L', 1.0}, {'L', 1.5}, {'L', 1.5}};
    setStops(w, kRowLeft, stops, boxline::Bottom);
    printTTHeader(products);
    setStops(w, kRowLeft, stops);
    printTTLines(products);
    nextLine();
    setStops(w, kRowLeft, {{'L', 4.0}});
    printRow(*this, {{"Status:"}});
    setStops(w, kRowLeft, {{'L', 7.0}});
    for (const std::string& line : status.items)
        printRow(*this, {bold(line)});
    nextLine();
    nextLine();
}

// --- Selected Bureau Score and Credit Bureau Score ---

void PrintBSK::printOrlenSelBureauScore() {
    PageWriter& w = *report;
    const XVector reports(loanValue("cbAtReportL"));
    const XVector scores(loanValue("cbAtScoreL"));

    // Room for both lists plus four lines.
    checkPageBreak(reports.count() + scores.count() + 4);
    printSectionTitle("Selected Bureau Score");
    nextLine();
    w.setFont(kFont, kBodySize);
    // Prints a caption in a 4-inch stop, then each item bold on its own row in a 7-inch stop, then
    // a blank line.
    auto printList = [&](const char* caption, const XVector& list) {
        setStops(w, kRowLeft, {{'L', 4.0}});
        printRow(*this, {{caption}});
        setStops(w, kRowLeft, {{'L', 7.0}});
        for (const std::string& item : list.items)
            printRow(*this, {bold(item)});
        nextLine();
    };
    printList("Select Report:", reports);
    printList("Select Credit Rating Indicator / Score:", scores);
    // A second blank line closes the section.
    nextLine();
}

void PrintBSK::printOrlenCreditBureauScore() {
    PageWriter& w = *report;
    // A single room test of eleven lines comes before the first score of any borrower. After it,
    // page breaks come only from nextLine.
    checkPageBreak(11);
    // Score sections come borrower by borrower, each in the order of its SCORES list; a borrower
    // without scores prints nothing.
    for (const std::string& item : data.borrowers.items) {
        const XMap bureau(XMap(item).get("REPORT"));
        const XVector scores(bureau.get("SCORES"));
        for (size_t n = 0; n < scores.items.size(); ++n) {
            const XMap score(scores.items[n]);
            // Takes std::string because the factor keys below are built at run time.
            auto value = [&score](const std::string& key) { return bold(score.get(key)); };
            // The number restarts at 1 for each borrower, since n counts only that borrower's
            // scores.
            printSectionTitle("Credit Bureau Score #" + std::to_string(n + 1));
            w.setFont(kFont, kBodySize);
            setStops(w, kRowLeft, {{'L', 3.0}, {'R', 3.0}, {'L', 1.5}});
            // The bureau's full name comes from the borrower's REPORT map, not from the score.
            printRow(*this,
                     {bold(bureau.get("cbc_fullname")), {"Credit Bureau: "}, value("cbs_bureau_used")});
            setStops(w, kRowLeft, {{'R', 2.5}, {'L', 5.0}});
            printRow(*this, {{"Credit Rating Score Indicator: "}, value("cb_online_score_used")});
            setStops(w, kRowLeft, {{'R', 2.5}, {'L', 0.5}, {'R', 3.0}, {'L', 0.5}});
            // The score is trimmed of blanks and control characters; the blank-field count prints
            // as it was sent.
            printRow(*this, {{"Credit Rating Score: "},
                             bold(trimmed(score.get("cb_online_score"))),
                             {"# of Blank Scored Fields: "},
                             value("lcNoBlnkFlds")});
            printSubHeading("Score Factors");
            setStops(w, 0.5, {{'L', 0.75}, {'L', 1.25}});
            printRow(*this, {{"Code:"}, {"Description:"}});
            setStops(w, 0.5, {{'L', 0.75}, {'L', 5.0}});
            // Four factor rows always print, with keys cb_score_factor1 to cb_score_factor4 and
            // each one's _code key beside it.
            for (int k = 1; k <= 4; ++k) {
                const std::string factor = "cb_score_factor" + std::to_string(k);
                printRow(*this, {value(factor + "_code"), value(factor)});
            }
            setStops(w, kRowLeft, {{'L', 0.85}, {'L', 0.2}, {'L', 6.0}});
            // A blank first cell, then the check box, which is marked only when cb_inqC is exactly
            // "true", before the sentence row.
            w.tab(" ");
            printCheckBox(score.get("cb_inqC") == "true", -0.05, 0.01);
            printRow(*this, {{"The number of recent inquiries has adversely affected the score"}});
            // A blank line follows each score.
            nextLine();
        }
    }
    nextLine();
}

// --- LiquidCredit CB Data ---

namespace {

// A row of two label/value pairs of the LiquidCredit layout; a row without a second
// label has two cells.
struct FactRow {
    // label2 and key2 are null in a row that has only one pair; the print loop tests only label2.
    const char* label;
    const char* key;
    const char* label2 = nullptr;
    const char* key2 = nullptr;
};
struct FactGroup {
    const char* heading;
    // The rows under one sub-heading, in print order.
    std::span<const FactRow> rows;
};

constexpr FactRow kInquiryRows[] = {
    {"Total # of Inquiries: ", "lcNoInq", "Excluding Last 7 days: ", "lcNoInqX7d"},
    {"Date of Most Recent Inquiry YYMM: ", "lcMstRctInqDt",
     "Vantrel Data - In Last 12 Mnths: ", "cbcNoInqLst12Mo"},
    {"In Last 6 Mnths: ", "lcNoInqLst6Mo", "Last 6 Mnths Excluding Last 7 days: ", "lcNoInqLst6MoX7d"},
};
constexpr FactRow kTradeRows[] = {
    {"In File Since YYMM: ", "lcDtCBFile", "Months in File: ", "lcTlMoFile"},
    {"Total # of Trades: ", "lcNoTr", "% of Trades w/Balance: ", "lcPctTrBal"},
    {"Newest Trade Open Date YYMM: ", "lcNewTrOpDt", "Average Age of Trades in Mnths: ", "lcAvMoInFile"},
    {"Mnts Since Oldest Trade Open: ", "lcMoOldOp", "Total Past Due: ", "lcTlPstDue"},
    {"Mnths Since Last Finance Co. Open: ", "lcMoSncFinOpn", "# of Finance Co. Trades: ", "lcNoFinCo"},
    {"# of Sats: ", "lcNoSat", "# of Current Trades: ", "lcNoCurTr"},
    {"% of Sats: ", "lcPctSa", "% Never Delinquent: ", "lcPctTrNvrDelq"},
    {"# of Bankcards: ", "lcNoBnkCrd", "# of Trades Open Last 12 Mnths: ", "lcNoTrLst12Mo"},
    {"# of Disputed Trades: ", "lcNoDsptTr", "Mnths Since Last Delinquency: ", "lcMoRctDel"},
    {"# of Minor Derogs: ", "lcNoMnrDerog", "# of Major Derogs: ", "lcNoMjrDerog"},
    {"Months Since Last 60+: ", "lcMoLst60", "Worst CB Rating: ", "lcWrstCBRtg"},
    {"Worst Rating Reported Last 24 Mnths: ", "lcWstRtRptLst24Mo", "Max Delinquency Ever: ", "lcMxDelEvr"},
    {"Worst Rating Opened Last 36 Mnths: ", "lcWstRtOpnLst36Mo",
     "# of Trades 30+ & Derog Pub Recs: ", "lcNoTr30EvrDerog"},
    {"# of Trades 60+ & Derog Pub Recs: ", "lcNoTr60EvrDerog",
     "# of Trades 90+ & Derog Pub Recs: ", "lcNoTr90EvrDerog"},
};
constexpr FactRow kRevolvingRows[] = {
    {"# of Revolving Trades: ", "lcNoRv", "# of Revolving Trades w/Balance: ", "lcNoRvWBal"},
    {"Total Revolving Payments: ", "lcSumRvPmt", "Total Rev Payments Include Equity: ", "lcSumRvPmtIncEq"},
    {"% of Balances Revolving: ", "lcPctBalRv", "Total Revolving Balances: ", "lcTlBalRv"},
    {"% of Balances Revolving/Open: ", "lcPctBalRvOpn", "Total Revolving/Open Balances: ", "lcTlRvOpnBal"},
    {"Average Revolving Balance: ", "lcAvRvBal", "Total Rev Balance Include Equity: ", "lcTlRvBalIncEq"},
    {"Ave Rev Bal Open Last 12 Mnths: ", "lcAvRvBalOpnLst12Mo",
     "# Rev Open Last 12 Mnths w/Balance: ", "lcNoRvOpnLst12MoWBal"},
    {"Total Rev Credit Lines Include Equity: ", "lcTlRvCLIncEq",
     "Total Revolving Credit Lines: ", "lcTlRvCL"},
    {"Revolving Debt Burden: ", "lcRvBrdn", "Bank Revolving Burden: ", "lcBnkRvBrdn"},
    {"Bank/Natl Trades 75% of Credit Limit: ", "lcNoBnkNatlTr75Pct", "Worst Revolving Trade: ", "lcWrstRv"},
    {"# Revolving Trades Ever 30+: ", "lcNoTr30Evr"},
};
constexpr FactRow kInstallmentRows[] = {
    {"# of Installment Trades: ", "lcNoIl", "% of Installment Trades: ", "lcPctIl"},
    {"# of Installment Trades w/Balance: ", "lcNoIlWBal", "Total Installment Payments: ", "lcSumIlPmt"},
    {"Total Installment Balances: ", "lcTlBalIl", "Total Installment High Credit: ", "lcTlHiCrdt"},
    {"Installment Loan Burden: ", "lcIlBrdn", "# Installment Ever 30+: ", "lcNoIl30Evr"},
    {"Worst Installment Trade Rating: ", "lcWrstIl", "# of Mortgage Trades: ", "lcNoMtgTr"},
};
// The groups print in this order under their headings, all using the four stops set before the
// loop.
constexpr FactGroup kLiquidCreditGroups[] = {
    {"Inquiry Information", kInquiryRows},
    {"Trade Information", kTradeRows},
    {"Revolving Trade Information", kRevolvingRows},
    {"Installment Trade Information", kInstallmentRows},
};

} // namespace

void PrintBSK::printOrlenLiquidCreditCBData() {
    PageWriter& w = *report;
    const RepUtil& u = formatter;
    for (const std::string& item : data.borrowers.items) {
        const XMap bureau(XMap(item).get("REPORT"));
        // Only "true" selects the shorter credit-summary layout; anything else prints the four
        // LiquidCredit groups.
        const bool creditSummary = bureau.get("_cbDataC") == "true";
        const XVector warnings(bureau.get("cbWrnL"));
        auto value = [&bureau](const char* key) { return bold(bureau.get(key)); };
        auto money = [&](const char* key) { return bold(amount(u, bureau.get(key))); };

        // Room for the warnings plus 18 lines with the credit summary, or plus 38 with the groups.
        checkPageBreak(warnings.count() + (creditSummary ? 18 : 38));
        printSectionTitle("LiquidCredit CB Data");
        w.setFont(kFont, kBodySize);
        setStops(w, kRowLeft, {{'L', 2.0}, {'L', 1.0}, {'L', 2.0}, {'L', 1.25}, {'L', 1.25}});
        // Names, bureau and report date as five bold cells with no labels.
        printRow(*this, {value("cbFName"), value("cbMName"), value("cbLName"), value("cb_bureau_used"),
                         value("cbRptDt")});
        nextLine();
        printSubHeading("CB Warnings");
        setStops(w, kRowLeft, {{'L', 7.0}});
        for (const std::string& warning : warnings.items)
            printRow(*this, {bold(warning)});
        nextLine();

        if (!creditSummary) {
            // The sub-headings keep the four stops every row of this layout uses.
            setStops(w, kRowLeft, {{'R', 2.0}, {'L', 1.0}, {'R', 3.5}, {'L', 1.0}});
            for (const FactGroup& group : kLiquidCreditGroups) {
                printSubHeading(group.heading);
                for (const FactRow& r : group.rows) {
                    // The label goes in the right-justified first stop and its bold value in the
                    // second; a second pair fills stops three and four.
                    w.tab(r.label);
                    printBold(bureau.get(r.key));
                    // A row without label2, such as the last revolving row, ends after its first
                    // pair.
                    if (r.label2) {
                        w.tab(r.label2);
                        printBold(bureau.get(r.key2));
                    }
                    nextLine();
                }
            }
            // The credit-summary rows below are not printed for this borrower.
            continue;
        }

        printSubHeadings("Credit Summary", "Inquiry Information");
        // Each summary row sets its own widths, so the labels and values of neighbouring rows need
        // not line up.
        setStops(w, kRowLeft, {{'R', 2.0}, {'L', 1.0}, {'R', 1.5}, {'L', 1.0}, {'R', 1.0}, {'L', 1.0}});
        printRow(*this, {{"Months in File: "},
                         value("cbcTlMoFile"),
                         {"Since: "},
                         value("cbcEarlInqDt"),
                         {"Total Number: "},
                         value("cbcNoInq")});
        setStops(w, kRowLeft, {{'R', 2.0}, {'L', 0.5}, {'R', 1.0}, {'L', 1.5}, {'R', 1.5}, {'L', 1.0}});
        printRow(*this, {{"Number of Public Records: "},
                         value("cbcNoPubRec"),
                         {"Largest Amt: "},
                         value("cbcLgPubRecAmt"),
                         {"Excluding last 7 days: "},
                         value("cbcNoInqX7d")});
        setStops(w, kRowLeft, {{'R', 2.0}, {'L', 1.0}, {'R', 1.0}, {'R', 1.0}, {'R', 1.5}, {'L', 1.0}});
        // Two empty cells fill stops three and four, which puts the 12-month inquiry count in the
        // inquiry column.
        printRow(*this, {{"Number of Collections: "},
                         value("cbcNoCollAcct"),
                         {""},
                         {""},
                         {"In Last 12 Months: "},
                         value("cbcNoInqLst12Mo")});
        // Eight stops: the worst ratings, ever and current, share the left half and the six-month
        // counts fill the right.
        setStops(w, kRowLeft,
                 {{'R', 2.0},
                  {'L', 0.5},
                  {'R', 0.25},
                  {'L', 0.25},
                  {'R', 1.85},
                  {'L', 0.4},
                  {'R', 1.25},
                  {'L', 1.0}});
        printRow(*this, {{"Worst Trade Rating: "},
                         value("cbcWstRateEvr"),
                         {"Cur: "},
                         value("cbcWstRateCur"),
                         {"In Last 6 months: "},
                         value("cbcNoInqLst6Mo"),
                         {"excl last 7 days: "},
                         value("cbcNoInqLst6MoX7d")});
        nextLine();
        printSubHeading("Trades");
        setStops(w, kRowLeft, {{'R', 2.0}, {'L', 0.5}, {'R', 1.0}, {'L', 1.0}});
        printRow(*this,
                 {{"Total Number: "}, value("cbcNoTr"), {"Number of Paid Tr: "}, value("cbcNoTrPdNoBal")});
        printRow(*this,
                 {{"Number of Neg Tr: "}, value("cbcNoNegTr"), {"Total past due: "}, money("cbcTlPstDue")});
        setStops(w, kRowLeft,
                 {{'R', 2.0},
                  {'L', 0.5},
                  {'R', 0.25},
                  {'L', 0.25},
                  {'R', 1.6},
                  {'R', 0.4},
                  {'R', 1.5},
                  {'L', 1.0}});
        // An empty plain cell and an empty bold cell pass over stops five and six to reach the
        // trade date pair.
        printRow(*this, {{"Number of Sats: "},
                         value("cbcNoSat"),
                         {"Pct: "},
                         value("cbcPctSat"),
                         {""},
                         bold(""),
                         {"Newest trade open date: "},
                         value("cbcNewTrOpDt")});
        nextLine();
        printSubHeadings("     Revolving", "     Installment");
        // A 3.25-inch right-justified stop ends the installment labels at 6.15 inches, with their
        // values after them.
        setStops(w, kRowLeft, {{'R', 2.0}, {'L', 0.5}, {'R', 3.25}, {'L', 1.25}});
        printRow(*this, {{"Number of Trades: "}, value("cbcNoRv"), {"Number of ILs: "}, value("cbcNoIl")});
        printRow(*this, {{"Total Balance: "}, money("cbcTlBalRv"), {"Total Balance: "}, money("cbcTlBalIl")});
        printRow(*this, {{"Number of Negative Trades: "},
                         value("cbcNoNegRv"),
                         {"Number of Negative Trades: "},
                         value("cbcNoNegIl")});
        printRow(*this, {{"Percent of Good Trades: "},
                         value("cbcPctSatRv"),
                         {"Percent of Good Trades: "},
                         value("cbcPctSatIl")});
        // Revolving-only rows, so the installment side stays blank.
        printRow(*this, {{"Percent of Credit Available: "}, value("cbcPctCrdAvlRv")});
        printRow(*this, {{"Total Credit Available: "}, money("cbcTlCrdAvlRv")});
        nextLine();
    }
    // One final line feed after all borrowers.
    nextLine();
}

} // namespace qv::reports
