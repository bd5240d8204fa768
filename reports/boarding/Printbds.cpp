#include "reports/boarding/Printbds.h"

#include <string>

#include "reports/core/Reportdispatch.h"
#include "reports/core/Reportframe.h"

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

const std::string kFont = ReportFrame::kFontName;
constexpr double kBarLeft = 0.25; // section bars and the top box span 0.25 .. 8.25 in
constexpr double kBarWidth = 8.0;
constexpr double kRowLeft = 0.4; // first cell of the label/value rows
const ReportFrame::PageSetup kPageSetup{true, "LEGAL", platform::Orientation::Portrait};

} // namespace

PrintBDS::PrintBDS() = default;

PrintBDS::~PrintBDS() = default;

int PrintBDS::dllPrintBDSReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, kPageSetup, &PrintBDS::rfPrintBDS);
}

void PrintBDS::printBDSReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, kPageSetup, &PrintBDS::rfPrintBDS, "printBDSReport");
}

void PrintBDS::rfPrintBDS(PageWriter& w) {
    report = &w;
    PageFlow pages(w, [this](bool first) { printHeader(first); }, {-1, true});
    flow = &pages;
    ReportFrame::loadData(*this, bdsData);
    const std::string versionText = bdsData.classificationData.get("version");
    if (!versionText.empty()) version = ReportDispatch::versionNumber(versionText);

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
    if (version == 6) printDebtProtection();
    printInitialDisbursements();
    printOfficerComments();
    if (version == 1) printAdditionalProvisions();
    // The closing line feed starts no page of its own.
    flow->end();
    newLine();
    flow = nullptr;
}

// --- frame ---

void PrintBDS::printHeader(bool) {
    ReportFrame::printPageStamp(*report, "Page " + std::to_string(report->pageNumber()),
                                "Printed: " + repUtil.nowText());
    auto centred = [this](const std::string& text) {
        report->tab("");
        report->tab(text);
        newLine();
    };
    report->setFont(kFont, 14);
    report->setBold(true);
    centred(bdsData.bankName);
    report->setFont(kFont, 10);
    newLine();
    report->setFont(kFont, 14);
    report->setBold(true);
    centred(request->getTitle());
    if (!bdsData.startDate.empty()) {
        report->setFont(kFont, 12);
        newLine();
        report->setBold(true);
        centred(bdsData.startDate + " - " + bdsData.endDate);
    }
    report->setBold(false);
    newLine();
    headerPage = report->pageNumber();
    headerOps = report->document().pages.back().ops.size();
}

void PrintBDS::notePrinted() {
    if (report->pageNumber() != headerPage || report->document().pages.back().ops.size() != headerOps)
        flow->printed();
}

void PrintBDS::newLine() {
    notePrinted();
    flow->newLine();
}

bool PrintBDS::keepLines(int n) {
    notePrinted();
    return flow->breakUnlessRoom(n);
}

void PrintBDS::printBoldTab(const std::string& text) {
    report->setBold(true);
    report->tab(text);
    report->setBold(false);
}

std::string PrintBDS::stateCode(const std::string& state) const {
    if (state == "AL") return "1";
    if (state == "GA") return "10";
    if (state == "MS") return "28";
    return state;
}

std::string PrintBDS::dayOfMonth(const std::string& date) const {
    return date.size() >= 10 ? date.substr(3, 2) : date;
}

void PrintBDS::setCells(double left, std::initializer_list<Cell> cells) {
    report->clearTabs();
    double pos = left;
    for (const Cell& c : cells) {
        report->setTab(pos, c.justify, c.width, 0, c.boxLines);
        pos = PageWriter::TabAfterPrevious;
    }
}

void PrintBDS::setCells(double left, std::initializer_list<double> widths) {
    report->clearTabs();
    double pos = left;
    for (double w : widths) {
        report->setTab(pos, Justify::Left, w);
        pos = PageWriter::TabAfterPrevious;
    }
}

void PrintBDS::printSectionBar(const std::string& title) {
    report->setFont(kFont, 10);
    report->clearTabs();
    report->setTab(kBarLeft, Justify::Left, kBarWidth, 0, boxline::All, sectionShade);
    printBoldTab(title);
    newLine();
    report->setFont(kFont, 8);
}

void PrintBDS::printPair(const std::string& label, const std::string& value) {
    report->tab(label);
    printBoldTab(value);
}

std::string PrintBDS::numberText(const std::string& text) const {
    return repUtil.removeCommas(repUtil.removeChar('$', text));
}

double PrintBDS::amountValue(const std::string& text) const {
    return repUtil.strToFloatDef(numberText(text), 0);
}

std::string PrintBDS::dollars(const std::string& text) const {
    return "$" + repUtil.amountText(numberText(text));
}

// --- sections ---

void PrintBDS::printTopBox() {
    const XMap& cd = bdsData.classificationData;
    report->setFont(kFont, 10);
    report->setBold(true);
    keepLines(3);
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
    setRow(Left | Top, Left | Right | Top, Right | Top);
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
    if (amount.empty()) amount = cd.get("anAmtReq");
    if (v4) {
        for (const std::string& value :
             {std::string(), cd.get("anDisbDt"), cd.get("anLoanNum"), cd.get("anPrmClCdD"),
              cd.get("miscD0307"), cd.get("anAppBrD"), stateCode(cd.get("brState"))})
            report->tab(value);
    } else {
        for (const std::string& value :
             {dollars(amount), cd.get("anLoanDt"), cd.get("anDueDt"), cd.get("anLoanNum"),
              cd.get("anPrmClCdD"), cd.get("anLoanOffNum"), std::string()})
            report->tab(value);
    }
    newLine();
    report->setBold(false);
    newLine();
}

void PrintBDS::printCustomerDataSummary() {
    const int linesPerBorrower = version == 2 ? 8 : 5;
    keepLines(bdsData.borrowers.count() * linesPerBorrower + 3);
    printSectionBar(" Customer Data Summary");
    for (const std::string& item : bdsData.borrowers.items)
        printBorrower(XMap(item));
    newLine();
}

void PrintBDS::printBorrower(const XMap& b) {
    const bool v2 = version == 2;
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
    setCells(kRowLeft, {0.8, 1.8, 0.3, 0.8, 0.3, 0.6, 0.1, 0.6, 1.0, 0.75, 0.3});
    report->tab(get("atBwrTypD") + ":");
    printBoldTab(name);
    printPair("SSN:", get("atSSN"));
    printPair(v2 ? "DOB:" : "", v2 ? get("atBirthDt") : "");
    report->tab("");
    printPair("Cust #:", get("atCIF"));
    if (v2) printPair("App Score:", get("!appScore"));
    newLine();

    // Street line.
    const std::string street = get("atStrNum") +
                               spaced({"atStrPreDirD", "atStrName", "atPostDirD", "atStrSuffixD",
                                       "atSecAddrTypeD", "atSecAddrRge"}) +
                               withPart(" PO BOX ", get("atPOBox")) + spaced({"atRtTypeD", "atRtNum"}) +
                               withPart(" Box ", get("atBxNum")) + spaced({"atAddrTwo"});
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
    printBoldTab(get("atStD") + " " + get("atZip") + withPart("-", get("atZipPlus")));
    report->tab("");
    printPair("Phone:", get("atPh") + " " + get("atPhExt"));
    if (v2) printPair("Risk Score:", get("!rskScore"));
    newLine();

    // Mailing line.
    setAddressCells();
    report->tab("Mailing Addr:");
    printBoldTab(get("atMailAddr") + spaced({"atMailAddrTwo"}));
    printBoldTab(get("atMailCity"));
    printBoldTab(get("atMailStD") + " " + get("atMailZip") + withPart("-", get("atMailZip4")));
    report->tab("");
    if (v2) {
        printPair("Res Status:", get("atResStatD"));
        printPair("Prj Debt Ratio:", get("!prDebtRatio"));
    } else {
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
        printPair("Checking?", repUtil.yesNo(get("atCheckC")));
        printPair("With Us?", repUtil.yesNo(get("atOurCheckC")));
        if (v2) printPair("Income:", "$" + repUtil.wholeAmountText(numberText(get("!grsMonInc"))));
    }
    newLine();

    // Friend line.
    const std::string friendText =
        get("atFrdName").empty()
            ? std::string()
            : get("atFrdName") + spaced({"atFrdAddr", "atFrdAddrTwo", "atFrdCity", "atFrdStD", "atFrdZip",
                                         "atFrdZipPlus", "atFrdPh"});
    setCells(kRowLeft, {0.8, 3.8, 0.1, 0.5, 0.25, 0.5, 0.35, 0.75, 0.6});
    report->tab("Friend:");
    printBoldTab(friendText);
    if (v2) {
        report->tab("");
        printPair("Savings?", repUtil.yesNo(get("atSaveC")));
        printPair("With Us?", repUtil.yesNo(get("atOurSaveC")));
        printPair("Source:", get("atOthIncSrc"));
    }
    newLine();

    if (!v2) return;
    // Borrower code line.
    setCells(kRowLeft, {0.8, 3.8, 0.1, 0.75, 2.15});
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
    keepLines(4);
    printSectionBar(" Transaction Summary");

    setCells(kRowLeft, {1.0, 6.5});
    printPair("Product Description:", cd.get("prdDesc"));
    newLine();

    std::string policy = cd.get("anPrdCatTypD");
    if (policy.empty()) policy = "Consumer";
    setCells(kRowLeft, {0.7, 1.8, 1.2, 4.8});
    printPair("Loan Policy:", policy);
    printPair("Specific Loan Purpose:", cd.get("anLoanPur"));
    newLine();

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
    newLine();
}

void PrintBDS::printClassificationData() {
    const XMap& cd = bdsData.classificationData;
    const bool v1 = version == 1, v2 = version == 2, v4 = version == 4;
    auto get = [&cd](const char* key) { return cd.get(key); };
    auto yesNo = [&](const char* key) { return repUtil.yesNo(cd.get(key)); };
    auto decimals = [&](const char* key, int n) { return repUtil.decimalsText(numberText(cd.get(key)), n); };

    report->setFont(kFont, 8);
    keepLines(v2 ? 10 : v4 ? 13 : 12);
    printSectionBar(" Classification Data");

    setCells(kRowLeft, {0.8, 1.7, 0.4, 2.4, 0.8, 2.0});
    printPair("Application No:", get("anRefId"));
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
    if (v2)
        printPair("Proj Debt Ratio:", get("!prDebtRatio"));
    else
        printPair("Professional Services:", yesNo("anProSvcC"));
    newLine();

    setCells(kRowLeft, {0.6, 1.9, 0.75, 2.05, v2 ? 1.0 : 0.9, 1.9});
    printPair("Loan Date:", get("anLoanDt"));
    if (v2) {
        printPair("Approved Rate:", decimals("anBuyRate", 3));
        printPair("Application Income:", "$" + repUtil.wholeAmountText(numberText(get("!appTtlInc"))));
    } else {
        printPair("Loan Class:", get("anLoanPurCdD"));
        printPair("Restructured Debt:", yesNo("anRestrDbtC"));
    }
    newLine();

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
        if (v1) printPair("Capitalized Interest:", yesNo("anCapIntC"));
    }
    newLine();

    if (v1) {
        setCells(kRowLeft, {0.9, 1.6, 0.75, 2.05, 0.5, 2.3});
        printPair("Processor:", get("anDataEntry"));
        printPair("QTL Code:", get("anQTLCdD"));
        printPair("Score:", get("!appScore"));
        newLine();
    }

    setCells(kRowLeft, {0.9, 1.6, 0.75, 2.05, 0.9, 1.9});
    if (v2) {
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
    const std::string autoPayments = get("anAutoPmtC") == "true"
                                         ? get("anAutoRtNum") + " " + get("anDepTypD") + get("anDepAcct")
                                         : std::string();
    printPair("Automatic Payments:", autoPayments);
    if (v1) printPair("Reserve Plan:", get("rvName"));
    newLine();

    if (v1) {
        setCells(kRowLeft, {1.0, 1.5, 0.8, 4.0});
        printPair("", "");
        printPair("Reserve:", decimals("anDlrRsv", 2));
        newLine();
    }
    newLine();
}

void PrintBDS::printCollateralSummary() {
    const int n = bdsData.collateral.count();
    report->setFont(kFont, 10);
    keepLines(n + 5);
    printSectionBar(" Collateral Summary");
    if (n > 0) {
        auto setColumns = [this](int rule) {
            setCells(0.3, {{1.25, Justify::Left, rule},
                           {3.6, Justify::Left, rule},
                           {0.4, Justify::Center, rule},
                           {0.75, Justify::Right, rule},
                           {0.6, Justify::Center, rule},
                           {0.6, Justify::Center, rule},
                           {0.6, Justify::Center, rule}});
        };
        setColumns(0);
        for (const char* heading : {"", "", "Reg", "", "Purchase", "Collateral", "Cross"})
            report->tab(heading);
        newLine();
        setColumns(boxline::Bottom);
        for (const char* heading : {"Type", "Description", "State", "Value", "Money", "Code", "Pledge"})
            report->tab(heading);
        newLine();

        double total = 0;
        for (const std::string& text : bdsData.collateral.items) {
            const XMap item(text);
            setColumns(0);
            report->setBold(true);
            for (const std::string& value :
                 {item.get("clType"), item.get("clDesc"), item.get("clRegSt"), dollars(item.get("clVal")),
                  repUtil.yesNo(item.get("clPurch")), item.get("clCd"), item.get("clXPlgLnNum")})
                report->tab(value);
            newLine();
            total += amountValue(item.get("clVal"));
            if (version == 2) {
                report->setBold(false);
                printLiens(item.get("liens"));
            }
        }
        report->setBold(false);
        if (n > 1) {
            setCells(0.3, {{4.5}, {0.75}, {0.75, Justify::Right, boxline::Top}});
            report->setBold(true);
            report->tab("");
            report->tab("TOTAL");
            report->tab("$" + repUtil.formatAmount(total));
            report->setBold(false);
            newLine();
        }
    }
    newLine();
}

void PrintBDS::printLiens(const std::string& liensText) {
    if (liensText.empty()) return;
    const XVector liens(liensText);
    const int m = liens.count();
    if (m == 0) return;
    newLine();
    setCells(0.3, {{0.4, Justify::Center},
                   {0.5, Justify::Left, boxline::Bottom},
                   {1.5, Justify::Left, boxline::Bottom},
                   {0.7, Justify::Left, boxline::Bottom},
                   {0.6, Justify::Left, boxline::Bottom}});
    printBoldTab("Liens:");
    for (const char* heading : {"Position", "Holder", "Balance", "Refinancing"})
        report->tab(heading);
    newLine();
    setCells(0.3, {0.4, 0.5, 1.5, 0.7, 0.6});
    double total = 0;
    for (const std::string& text : liens.items) {
        const XMap lien(text);
        for (const std::string& value : {std::string(), lien.get("lnPosD"), lien.get("lnPrior"),
                                         dollars(lien.get("lnBal")), repUtil.yesNo(lien.get("lnRefiR"))})
            report->tab(value);
        total += amountValue(lien.get("lnBal"));
        newLine();
    }
    if (m > 1) {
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
    newLine();
}

// The sections below are drawn by the next part of the sheet; they keep their place in
// the run so that the order of the sheet stays visible here.
void PrintBDS::printHMDAData() {}
void PrintBDS::printCRAData() {}
void PrintBDS::printPaymentData() {}
void PrintBDS::printFeesAndCharges() {}
void PrintBDS::printDebtProtection() {}
void PrintBDS::printInitialDisbursements() {}
void PrintBDS::printOfficerComments() {}
void PrintBDS::printAdditionalProvisions() {}
void PrintBDS::printAuditChecklist() {}
