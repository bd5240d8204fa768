/*
 * Builds the texts and prints the blocks that more than one boarding sheet class shows: street and
 * disbursement texts, the collateral table and the initial disbursements. Each print function sets
 * its own tab rows through ReportFrame and writes cells left to right with tab. Lines end only
 * through the caller's lineStep, so page breaks and spacing stay with the calling sheet. Amounts
 * arrive as texts: they are shown through the formatter's amountText and summed through its
 * amountValue, and each total is returned or printed by the caller's choice.
 */
#include "reports/boarding/Boardingblocks.h"

#include "reports/core/Reportframe.h"

namespace qv::reports::boarding {

namespace {

using platform::Justify;

// Put before the forwarding account's name and before the account holder, so each reads as " for
// further credit to NAME" after the text before it.
const char* const kForwarding = " for further credit to ";

} // namespace

// Only the ASCII letters a to z change; bytes above 127, such as Windows-1252 accented letters,
// stay as they are.
std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Parts are joined with no separator of their own: the street number comes first, as it stands,
// and each later part adds its own leading blank or label. For example atStrNum "12", atStrName
// "Oak" and atStrSuffixD "St" give "12 Oak St"; an empty PO box or box number adds nothing, not
// even its label.
std::string streetText(const XMap& b, const RepUtil& formatter) {
    auto spaced = [&](std::initializer_list<const char*> keys) {
        std::string text;
        for (const char* key : keys)
            text += formatter.prefixSpace(b.get(key));
        return text;
    };
    auto after = [&](const char* prefix, const char* key) {
        const std::string part = b.get(key);
        return part.empty() ? std::string() : prefix + part;
    };
    return b.get("atStrNum") +
           spaced({"atStrPreDirD", "atStrName", "atPostDirD", "atStrSuffixD", "atSecAddrTypeD",
                   "atSecAddrRge"}) +
           after(" PO BOX ", "atPOBox") + spaced({"atRtTypeD", "atRtNum"}) + after(" Box ", "atBxNum") +
           spaced({"atAddrTwo"});
}

// The type starts the text even when it is empty, so a disbursement without a type begins with a
// blank. The order is: type, account type, account name and payee; then, for initial disbursements
// only, the forwarding name and account; then account number, check number, payoff type, loan
// number and description; and last the account holder after the forwarding words.
std::string disbursementText(const XMap& item, bool withForwarding) {
    std::string text = item.get("dsbType");
    auto add = [&](const char* separator, const char* key) {
        const std::string part = item.get(key);
        if (!part.empty()) text += separator + part;
    };
    for (const char* key : {"dsbAcctTypD", "dsbAcctName", "dsbName"})
        add(" ", key);
    if (withForwarding) {
        add(kForwarding, "dsbAtName");
        add(" ", "dsbAtAcctNum");
    }
    for (const char* key : {"dsbAcctNum", "dsbCkNum", "dsbPyOffTypD", "dsbLnNum", "dsbDesc"})
        add(" ", key);
    add(kForwarding, "dsbAcctHldr");
    return text;
}

namespace {

// Left edge shared by the collateral rows and their total, so the columns line up. The rows' Value
// cell begins at 0.3 + 1.25 + 3.6 + 0.4 = 5.55 in, and so does the total's third cell (0.3 + 4.5 +
// 0.75).
constexpr double kCollateralLeft = 0.3;

// rule is the box line put on every cell of the row: 0 for the first heading row and the data
// rows, Bottom for the second heading row, which underlines the headings.
void setCollateralGrid(platform::PageWriter& report, int rule) {
    ReportFrame::setTabRow(report, kCollateralLeft,
                           {{1.25, Justify::Left, rule},
                            {3.6, Justify::Left, rule},
                            {0.4, Justify::Center, rule},
                            {0.75, Justify::Right, rule},
                            {0.6, Justify::Center, rule},
                            {0.6, Justify::Center, rule},
                            {0.6, Justify::Center, rule}});
}

} // namespace

double printCollateralRows(platform::PageWriter& report, const XVector& collateral, const RepUtil& formatter,
                           const std::function<void()>& lineStep,
                           const std::function<void(const XMap&)>& afterRow) {
    // The headings take two lines; the first line carries the upper words ("Reg", "Purchase",
    // "Collateral", "Cross") over the second's.
    setCollateralGrid(report, 0);
    for (const char* heading : {"", "", "Reg", "", "Purchase", "Collateral", "Cross"})
        report.tab(heading);
    lineStep();
    setCollateralGrid(report, platform::boxline::Bottom);
    for (const char* heading : {"Type", "Description", "State", "Value", "Money", "Code", "Pledge"})
        report.tab(heading);
    lineStep();

    double total = 0;
    // Each item is the map text of one collateral row and is parsed here, one at a time.
    for (const std::string& text : collateral.items) {
        const XMap item(text);
        setCollateralGrid(report, 0);
        // Bold is set again for each row because afterRow may turn it off; it is still on after
        // the last row, and the caller turns it off.
        report.setBold(true);
        for (const std::string& value :
             {item.get("clType"), item.get("clDesc"), item.get("clRegSt"),
              "$" + formatter.amountText(item.get("clVal")), formatter.yesNo(item.get("clPurch")),
              item.get("clCd"), item.get("clXPlgLnNum")})
            report.tab(value);
        lineStep();
        total += formatter.amountValue(item.get("clVal"));
        // afterRow runs after the row's line step, so whatever it prints begins on the next line.
        if (afterRow) afterRow(item);
    }
    return total;
}

void printCollateralTotal(platform::PageWriter& report, const RepUtil& formatter, double total) {
    // Three cells of 4.5, 0.75 and 0.75 in from 0.3 in put the amount under the Value column, with
    // a rule over it.
    ReportFrame::setTabRow(report, kCollateralLeft,
                           {{4.5}, {0.75}, {0.75, Justify::Right, platform::boxline::Top}});
    report.setBold(true);
    report.tab("");
    report.tab("TOTAL");
    report.tab("$" + formatter.formatAmount(total));
    report.setBold(false);
}

void printInitialDisbursementRows(platform::PageWriter& report, double left, const XVector& disbursements,
                                  const RepUtil& formatter, const std::function<void()>& lineStep) {
    // totalRule is 0 for the disbursement rows and Top for the total, which rules the amount cell
    // and the cell after it.
    auto setGrid = [&](int totalRule) {
        ReportFrame::setTabRow(report, left,
                               {{0.7},
                                {2.75},
                                {0.75, Justify::Right},
                                {0.25},
                                {1.05},
                                {0.75, Justify::Right, totalRule},
                                {0.25, Justify::Left, totalRule}});
    };
    auto cells = [&report](std::initializer_list<std::string> texts) {
        for (const std::string& t : texts)
            report.tab(t);
    };
    // The bare grid with no text gives one empty line under the section bar before the first
    // disbursement.
    setGrid(0);
    lineStep();
    double total = 0;
    report.setBold(true);
    for (const std::string& text : disbursements.items) {
        const XMap item(text);
        // Three leading blanks indent the description within its cell; the amount goes in the
        // sixth cell, right-justified.
        cells({"", "   " + disbursementText(item, true), "", "", "",
               "$" + formatter.amountText(item.get("dsbAmt"))});
        total += formatter.amountValue(item.get("dsbAmt"));
        lineStep();
    }
    report.setBold(false);
    // One empty line, then the total row on the grid with the rule over its amount.
    lineStep();
    setGrid(platform::boxline::Top);
    report.setBold(true);
    cells({"", "   Total Disbursements:", "", "", "", "$" + formatter.formatAmount(total), ""});
    report.setBold(false);
    lineStep();
    // Two line steps leave a blank line after the total.
    lineStep();
}

} // namespace qv::reports::boarding
