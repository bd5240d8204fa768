// The sections of the boarding data sheet after the collateral: printed whole through
// _dllPrintReport and read back with pdftotext -raw; the checklist's dividing rules
// read from the drawn page operations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "reports/boarding/Printbds.h"
#include "reports/core/Reprequest.h"
#include "test_boarding_support.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;

namespace {

// Prints through the shared report helper with this sheet's type and title. The ".pdf" output name
// makes the result come back as a PDF, read per page as text.
Pdf printSheet(const std::string& data) {
    return printReport("PrintBDS", data, "Boarding Data Sheet", "bds.pdf");
}

// The page (0-based) of the first line equal to `line`, -1 when none.
int pageOf(const Pdf& pdf, const std::string& line) {
    // Pages are scanned in order and lines within each page, so when a line repeats, the earliest
    // page is returned.
    for (size_t p = 0; p < pdf.texts.size(); ++p)
        for (const std::string& l : lines(pdf.texts[p]))
            if (l == line) return int(p);
    // Returning -1 lets hasLine test with >= 0. It also makes a missing line fail the page-order
    // checks in the tests.
    return -1;
}

bool hasLine(const Pdf& pdf, const std::string& line) {
    return pageOf(pdf, line) >= 0;
}

// A sheet of one classificationData map and optional further members.
std::string sheetOf(std::initializer_list<std::pair<std::string, std::string>> cd,
                    std::initializer_list<std::pair<std::string, std::string>> members = {}) {
    // bankName always comes first, then classificationData, then `members` in the order given. For
    // example, sheetOf({{"version","2"}}) gives the tag, mapBegin, bankName, keySep, B, then
    // itemSep, a space, classificationData, keySep, the map text, and mapEnd.
    std::vector<std::pair<std::string, std::string>> body = {{"bankName", "B"},
                                                             {"classificationData", qvtest::mapText(cd)}};
    body.insert(body.end(), members.begin(), members.end());
    std::string text = "<>BoardingDataSheet<>" + std::string(mapBegin);
    // The separator and its following space go before every item except the first.
    for (size_t i = 0; i < body.size(); ++i)
        text += (i ? std::string(itemSep) + " " : "") + body[i].first + std::string(keySep) + body[i].second;
    return text + mapEnd;
}

// Every line of `present` is a line of the sheet; no text of `absent` is anywhere on it.
void expectLines(const Pdf& pdf, const std::vector<std::string>& present,
                 const std::vector<std::string>& absent) {
    // A present line must equal a whole line on some page. An absent text is searched as a
    // substring of all pages together, so it must not appear even inside a longer line.
    for (const std::string& line : present)
        EXPECT_TRUE(hasLine(pdf, line)) << line << "\n" << pdf.all();
    for (const std::string& text : absent)
        EXPECT_EQ(pdf.all().find(text), std::string::npos) << text;
}

} // namespace

// Each test runs in a fresh work folder, where the printed files and the log land.
class BoardingSections : public ::testing::Test {
protected:
    qvtest::WorkFolder work;
};

TEST_F(BoardingSections, Version1WholeSheetWithBreaksInsideTheLongSections) {
    // The log is deleted first so that the single-line check on the mini log further down sees
    // only this print.
    std::filesystem::remove("QVReportsDLL.LOG");
    const Pdf pdf = printSheet(fixture("PrintBDS_v1_full.txt"));
    EXPECT_TRUE(pdf.qpdfClean);
    // ASSERT rather than EXPECT stops the test before pdf.texts is indexed by page number on a
    // short document.
    ASSERT_GE(pdf.pages, 7);
    for (int p = 0; p < pdf.pages; ++p) {
        // Each page carries its own 1-based page number.
        EXPECT_TRUE(hasLine(pdf, "Page " + std::to_string(p + 1) + " Printed: <now>"));
        // The date line with an empty end date.
        EXPECT_EQ(lines(pdf.texts[size_t(p)]).at(3), "05/01/2024 -") << p;
    }
    // The sections in their order.
    int last = -1;
    // The pages of the section bars must never decrease, though several bars may share a page. A
    // missing bar gives -1 and fails, unless it is the first bar in the list.
    for (const char* bar : {"Collateral Summary", "HMDA Data", "CRA Data", "Payment Data", "Fees and Charges",
                            "Initial Disbursements", "Officer Comments", "Additional Provisions"}) {
        const int page = pageOf(pdf, bar);
        EXPECT_GE(page, last) << bar;
        last = page;
    }
    // The absent texts belong to other variants: the consumer fax line comes with a cpFax value,
    // and Debt Protection comes with version 6 (see the cases further down).
    expectLines(
        pdf,
        {
            "Property: 12 Elm St, Macon, GA 31201-0042 Preapproval: Not requested HOEPA: No",
            "Sex Ethnicity Race/National Origin",
            // Each race text whole on its line; the first line ends with a comma.
            "Borrower: Female Not Hispanic American Indian or Alaska Native, Asian Indian and Other Asian,",
            "Black or African American, Native Hawaiian or Other Pacific Islander, White",
            "Co-Borrower: Male Hispanic White",
            "Loan Amount: 125000 Loan Address: 9 Mill Rd",
            "MSA No: 12020 Loan Zip: 30601",
            "I LOAN (FIXED RATE)",
            "Financed In Cash",
            "LOAN AMOUNT: $12,000.00",
            "Documentation fee $25.00",
            // "TRUE" is not financed; "1,000.50" is read as 1000.50.
            "Title fee $1,000.50",
            "Recording fee $0.00",
            "CREDIT INSURANCE:",
            "Level Life: $12.50",
            "Decreasing Life: $0.00",
            "Disability: $40.00",
            "NOTE AMOUNT: $12,345.60 $1,000.50",
            "TOTAL INTEREST: $1,850.25",
            "TOTAL OF PAYMENTS: $14,195.85",
            // The payment data's description has no forwarding account.
            "Transfer DDA A-77 for further credit to Alice Abbott $1,000.00",
            "Best Autos $1,000.50",
            "$3,120.50",
            "No of Pymts Amount Due",
            "59 236.60 Monthly beginning 06/02/2024",
            "1 1,500.00 Final Payment due 05/01/2029",
            "Interest Method: Actual/365",
            "Disbursement Date 05/02/2024",
            "Periods to Amortize: 60",
            "Interest Rate: 7.250",
            "Credit Insurance Information:",
            "Insurance State: GA Insurance Coverage Basis: Gross",
            "Insured Party 2: Brian Brennan",
            "Level Life Premium: 12.50 (Joint) Expiration Date: 05/01/2029",
            "Disability Premium: 40.00 (Single) Expiration Date: 05/03/2029",
            "$25.00 $1,000.50",
            // The initial disbursements name the forwarding account (0.39 pt wider than its
            // cell: within the cut rule's half point, so not cut).
            "Transfer DDA for further credit to Prairie Credit Union $1,000.00",
            "Total Disbursements: $3,120.50",
            "Decision: Approved Date: 05/01/2024 Basis: Score and capacity",
            "Primary Source of Repayment: Wages",
            "Secondary Source of Repayment: Collateral",
            "Reasons:",
            "Comments:",
            "General 03/15/2010 14:22 pat First line of a long comment",
            "its second line",
            "BORROWER CODE: If 1 through 8 provide the following information: Bank:",
            "LATE CHARGES: Set up flat payment of $15.00; 5% if the payment remains unpaid after 10 days or "
            "more.",
            "(DO NOT SET-UP IF A SINGLE PAY WITH NO INTERIM INTEREST PAYMENTS).",
            "DISHONORED CHECK CHARGE: $25.00",
            "DOCUMENTATION FOR CONSUMER UNSECURED:",
            "complete and that funding may be made on such loan.",
            "FINAL REVIEW",
            "2% above the CD rate or 5% whichever is greater (if loan maturity > 90 days)",
            "SHARE LOAN AUDIT & DOCUMENTATION CHECKLIST",
            "Left Side of File Audit Right Side of File Audit",
            "Application Note & disclosure (fax)",
            "NOTE: *Documents marked \"fax\" should be faxed to (555) 010-4477.",
            "Closed by: Date: ALLTEL input: Date:",
            "Review: Date: 1st checkback: Date:",
        },
        {"CONSUMER FAX NUMBER:", "Debt Protection"});
    // Reasons sorted without regard to case, list texts one row per line.
    const std::string all = pdf.all();
    // The search spans newlines, so these rows must be consecutive in the joined text: "A 1", then
    // "a 9", then "B 2". The first reason's embedded lines each take their own line.
    EXPECT_NE(all.find("A 1 Reason in lines\nsecond line\nthird line\na 9 Lower a reason\nB 2 Bee reason\n"),
              std::string::npos);
    // A plain comment text is left out (its row shows type, date, user) and logged once.
    EXPECT_TRUE(hasLine(pdf, "audit 03/16/2010 lee"));
    // The plain comment's text must not appear anywhere, even though its row is printed.
    EXPECT_EQ(all.find("plain text, not shown"), std::string::npos);
    const auto log = qvtest::miniLogLines();
    // Exactly one log line, so the plain-text notice is written once per print, not once per page
    // or row.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Officer Comments: 1 comment text(s) sent as plain text"), std::string::npos);

    // Page breaks inside the disbursements, the comments and the audit table: the rows
    // go on under the next page's header.
    const auto splits = [&](const char* first, const char* after) {
        // A section counts as split when its first line and the given later row are found on
        // consecutive pages, the first one found.
        const int a = pageOf(pdf, first), b = pageOf(pdf, after);
        EXPECT_GE(a, 0) << first;
        EXPECT_EQ(b, a + 1) << after;
    };
    splits("Initial Disbursements", "Total Disbursements: $3,120.50");
    // Comment 083 is the row that lands on the page after the Comments heading.
    splits("Comments:", "Note 04/28/2024 u083 Comment number 083");
    splits("Left Side of File Audit Right Side of File Audit", "STI5 (after hold placed on CD)");
    EXPECT_EQ(lines(pdf.texts[size_t(pageOf(pdf, "STI5 (after hold placed on CD)"))]).at(4),
              "STI1 (after hold placed on CD)");
}

// Both full fixtures are printed whole and checked only through the text lines drawn.
TEST_F(BoardingSections, Version2And4Layouts) {
    const Pdf v2 = printSheet(fixture("PrintBDS_v2_full.txt"));
    EXPECT_TRUE(v2.qpdfClean);
    expectLines(v2,
                {
                    "INSTALLMENT LOAN (FIXED RATE)",
                    "6 120.50 - 130.00 Interest Quarterly beginning on 06/01/2024",
                    "59 236.60 Principal Monthly beginning on 06/02/2024",
                    "1 1,500.00 Final payment due 05/01/2029",
                    "Decision: Approved Date: 05/01/2024 Basis: Score and capacity",
                },
                // A payment type of two or more characters: no fee or initial disbursement
                // sections; no repayment sources and no additional provisions outside version 1.
                {"Fees and Charges", "Initial Disbursements", "Additional Provisions",
                 "Primary Source of Repayment"});

    // Version 4 puts code columns before the fee and insurance rows, and accrual days beside the
    // dates. It still shows fees and disbursements but no additional provisions.
    const Pdf v4 = printSheet(fixture("PrintBDS_v4_full.txt"));
    EXPECT_TRUE(v4.qpdfClean);
    expectLines(v4,
                {
                    "X LOAN (FIXED RATE)",
                    "Calc Recording fee $0.00",
                    "Qual Code CREDIT INSURANCE:",
                    "Level Life: $12.50",
                    "3 2 Decreasing Life: $0.00",
                    "4 2 Disability: $40.00",
                    "1 1 TOTAL INTEREST: $1,850.25",
                    "12 $100.00 Interest Monthly beginning 06/01/2024",
                    "47 $250.00 Monthly beginning 06/01/2025",
                    "1 $4,000.00 Final payment due 05/01/2029",
                    "Disbursement Date 05/02/2024 Accrual Day: 02",
                    // 15 days after 05/02/2024.
                    "Level Life Premium: 12.50 (Joint) Expiration Date: 05/01/2029 Accrual Day: 17",
                    "Fees and Charges",
                    "Total Disbursements: $2,270.50",
                    "Comments:",
                },
                {"Additional Provisions"});
}

// Each case is printed on its own and checked with the same present and absent rules; SCOPED_TRACE
// names the case that fails.
TEST_F(BoardingSections, EmptyFormsAndGates) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> present, absent;
    };
    // Empty data gives the demo sheet, with blank labelled forms and no HMDA, payment or
    // disbursement sections. hmAppC true brings an empty HMDA block. craAppC "TRUE" with a zip
    // suffix brings CRA Data, while lower-case "true" alongside hmAppC, or "false", leaves it out.
    // A one-character payment type brings fees and initial disbursements, with "Reason:" in the
    // singular for one reason.
    const Case cases[] = {
        {"demo",
         "",
         {"Loan Type: Business/Farm Gross Annual Revenue:", "Census Tract: Income in Thousands:",
          "Fees and Charges", "No Fees and Charges", "Decision: Date: Basis:", "Reasons:", "Type Code Reason",
          "Comments:", "Type Date User Comment", "Primary Source of Repayment:", "Additional Provisions",
          "DISHONORED CHECK CHARGE: $25.00", "DOCUMENTATION FOR CONSUMER UNSECURED:", "PLEASE INITIAL!:"},
         {"HMDA Data", "Payment Data", "Initial Disbursements", "FINAL REVIEW",
          "LATE CHARGES:", "BORROWER CODE:"}},
        {"empty HMDA, CRA left out",
         sheetOf({{"hmAppC", "true"}, {"craAppC", "true"}}),
         {"HMDA Data",
          "Type: Purpose:", "Property: Preapproval: HOEPA:", "Borrower:", "Co-Borrower:", "Purchaser Type:"},
         {"CRA Data"}},
        {"CRA left out by its flag", sheetOf({{"craAppC", "false"}}), {}, {"CRA Data", "HMDA Data"}},
        {"CRA in capitals",
         sheetOf({{"craAppC", "TRUE"}, {"hmAppC", "true"}, {"craZipPlus", "6789"}}),
         {"CRA Data", "MSA No: Loan Zip: -6789"},
         {}},
        {"empty payment data",
         sheetOf({{"version", "2"}, {"anPmtTypD", "installment"}}),
         {"INSTALLMENT LOAN", "LOAN AMOUNT: $0.00", "NOTE AMOUNT: $0.00 $0.00", "TOTAL INTEREST: $0.00",
          "DISBURSEMENTS:", "$0.00", "Interest Method:", "Interest Rate: 0.000", "Reasons:"},
         {"CREDIT INSURANCE:", "Fees and Charges", "Periods to Amortize:", "Additional Provisions"}},
        {"one-character payment type, disbursements",
         sheetOf({{"anPmtTypD", "I"}, {"anCLifeInsD", "None"}, {"anAHInsD", "Single"}, {"anNumPmt", "1"}},
                 {{"disbursements", listOf({qvtest::mapText({{"dsbType", "Check"}, {"dsbAmt", "250"}}),
                                            qvtest::mapText({{"dsbName", "Ann"}, {"dsbAmt", "1000.5"}})})},
                  {"reasons", listOf({qvtest::mapText({{"type", "T"}, {"rsn", "Only one"}})})}}),
         {"I LOAN", "Credit Insurance Information:", "No Fees and Charges", "Initial Disbursements",
          "Check $250.00", "Ann $1,000.50", "Total Disbursements: $1,250.50", "Reason:", "T Only one"},
         {"Reasons:", "Level Life Premium:"}},
        {"debt protection",
         sheetOf({{"version", "6"}, {"anCLifeInsDAmt", "1234.5"}, {"anCLifeInsDCst", "n/a"}}),
         {"Debt Protection", "Coverage Selection: Plan:", "Insured Amount: $1,234.50 End Coverage Date:",
          "Cost: $0.00 Cost Per Day: $0.00"},
         {"Additional Provisions"}},
    };
    // Every case must print at least one page before its lines are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pdf pdf = printSheet(c.data);
        ASSERT_GE(pdf.pages, 1);
        expectLines(pdf, c.present, c.absent);
    }
}

// Only the bank name, product type, employee-loan flag, flat late fee and fax change between
// cases; the late-fee percent and grace days stay fixed.
TEST_F(BoardingSections, AdditionalProvisionsVariants) {
    struct Case {
        const char* name;
        std::string bank, productType, empLoan, flat, fax;
        std::vector<std::string> present, absent;
    };
    // Product type 34 for this bank gives the final review and the small consumer checklist, and a
    // flat fee of 0.00 drops the flat-payment clause. Type 33 with a capitalised bank name and a
    // "True" flag gets no final review, and shows a flat fee of -1 as "$-1". An empty fax leaves
    // out the fax line. "33 " with a trailing space prints no final review.
    const Case cases[] = {
        {"small consumer loan",
         "Halvern Bank",
         "34",
         "t",
         "0.00",
         "404-1",
         {"FINAL REVIEW", "Note is signed by borrower", "SMALL CONSUMER LOAN AUDIT & DOCUMENTATION CHECKLIST",
          "Credit Report (no delinquencies over 60 days in previous 6 Boarding Data w/checklist and "
          "certification of loan",
          "months) documentation (fax)", "AMAI Print Screen (after interest pmt posted if renewal and",
          "NOTE: *Documents marked (fax) should be faxed to (555) 010-4477.",
          "BORROWER CODE: If 1 through 8 "
          "provide the following information: Bank:",
          "LATE CHARGES: 5% if the payment remains unpaid after 10 days or more.",
          "CONSUMER FAX NUMBER: 404-1"},
         {"SHARE LOAN", "Set up flat payment"}},
        {"other capitals",
         "HALVERN BANK",
         "33",
         "True",
         "-1",
         "",
         {"LATE CHARGES: Set up flat payment of $-1; 5% if the payment remains unpaid after 10 days or "
          "more."},
         {"FINAL REVIEW", "BORROWER CODE:", "CONSUMER FAX NUMBER:"}},
        {"other product type", "Halvern Bank", "33 ", "", "abc", "", {}, {"FINAL REVIEW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand with mapText instead of sheetOf so that the bank name can vary.
        // prdLateFeePct 5 and prdGrPrd 10 produce "5% ... after 10 days".
        const std::string data =
            "<>BoardingDataSheet<>" +
            qvtest::mapText({{"bankName", c.bank},
                             {"classificationData", qvtest::mapText({{"anProdTypeD", c.productType},
                                                                     {"!EmpLoan", c.empLoan},
                                                                     {"prdLateFeePct", "5"},
                                                                     {"prdGrPrd", "10"},
                                                                     {"prdLateFeePymt", c.flat},
                                                                     {"cpFax", c.fax}})}});
        const Pdf pdf = printSheet(data);
        expectLines(pdf, c.present, c.absent);
    }
}

// The two dividing rules of the audit table run down the gap at 4.28 and 4.305 in, per
// page: on the page of the table's heading, and on the next page from its first row.
TEST_F(BoardingSections, ChecklistRulesAreDrawnPerPage) {
    // The request is set directly on the sheet and rfPrintBDS runs inside drawLegal. This way the
    // drawn page operations can be inspected, not a file.
    RepRequest request;
    request.fillFromDLLStrs("PrintBDS", "T", "x.pdf", fixture("PrintBDS_v1_full.txt"), true, false);
    PrintBDS p;
    p.request = &request;
    const platform::Document document =
        boardingtest::drawLegal([&](platform::PageWriter& w) { p.rfPrintBDS(w); });
    const auto& pages = document.pages;
    // One vertical rule found: its page index, its x in inches, and its top and bottom y.
    struct Rule {
        size_t page;
        double x, y1, y2;
    };
    std::vector<Rule> rules;
    // Only vertical lines (x1 == x2) within 1e-9 in of one of the two gap positions are collected,
    // page by page in order.
    for (size_t i = 0; i < pages.size(); ++i)
        for (const auto& op : pages[i].ops)
            if (const auto* l = std::get_if<platform::op::Line>(&op))
                if (l->x1 == l->x2 && (std::abs(l->x1 - 4.28) < 1e-9 || std::abs(l->x1 - 4.305) < 1e-9))
                    rules.push_back({i, l->x1, l->y1, l->y2});
    ASSERT_FALSE(rules.empty());
    // Two pages, each rule running down within its page, both rules side by side.
    const size_t first = rules.front().page;
    // Because rules are gathered in page order, a last page one past the first means that every
    // rule lies on one of those two adjacent pages.
    EXPECT_EQ(rules.back().page, first + 1);
    // The tops start high and the bottoms start low, so the first rule on each page sets both. k
    // is 0 or 1 because of the page check above.
    double top[2] = {1e9, 1e9}, bottom[2] = {0, 0};
    for (const Rule& r : rules) {
        EXPECT_LT(r.y1, r.y2);
        const size_t k = r.page - first;
        top[k] = std::min(top[k], r.y1);
        bottom[k] = std::max(bottom[k], r.y2);
    }
    // The second page's rules begin under its header, not at the first page's heading row.
    EXPECT_GT(top[1], 1.0);
    // On the heading's page, the rules must cover a real height, not a single point.
    EXPECT_GT(bottom[0], top[0]);
}
