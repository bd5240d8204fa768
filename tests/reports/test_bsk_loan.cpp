// The loan sections of the version-5 summary sheet (PrintBSK): customer data, transaction,
// classification, collateral, HMDA, CRA, payment data, fees and initial disbursements,
// drawn whole and read back with pdftotext -raw. Fixtures: PrintBSK_loan_*.txt, written
// by tests/data/reports/make_bsk_loan_fixtures.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "test_bsk_support.h"

using namespace qv::reports;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A version-5 sheet: these classificationData entries and list members, each list given
// as its items' entries.
std::string sheetOf(Entries cd, const std::vector<std::pair<std::string, std::vector<Entries>>>& lists = {}) {
    // The version entry goes in front of the caller's entries, so every sheet built here asks for
    // version 5 without each case having to say so.
    cd.insert(cd.begin(), {"version", "5"});
    // classificationData is always the first member of the body; the lists follow it in the order
    // given.
    Entries body = {{"classificationData", qvtest::mapText(cd)}};
    // Each list becomes one member under its own name, holding one map text per item. For example,
    // {"fees", {item}} yields a "fees" member whose list has a single map.
    for (const auto& [name, items] : lists) {
        std::vector<std::string> texts;
        for (const Entries& item : items)
            texts.push_back(qvtest::mapText(item));
        body.push_back({name, statustest::listOf(texts)});
    }
    // The whole body is serialised once, behind the tag that marks the text as a boarding data
    // sheet.
    return "<>BoardingDataSheet<>" + qvtest::mapText(body);
}

// Draws the sheet once, at construction. Every search and check below then works on the same
// extracted text: `pages` keeps it page by page, and `lines` keeps it as one ordered run over all
// pages.
struct Sheet {
    // Declared before `lines` on purpose: members are initialised in declaration order, so
    // `allLines(pages)` reads pages that are already drawn.
    bsktest::Pages pages;
    std::vector<std::string> lines;

    explicit Sheet(const std::string& data)
        : pages(bsktest::pageTexts(data)), lines(bsktest::allLines(pages)) {}

    // The page (0-based) of the first line equal to `line`; -1 when none.
    int pageOf(const std::string& line) const {
        // Each page's text is split afresh on every call. Only whole-line equality counts, so a
        // line that merely contains `line` is not a match.
        for (size_t p = 0; p < pages.texts.size(); ++p)
            for (const std::string& l : statustest::lines(pages.texts[p]))
                if (l == line) return int(p);
        // The -1 lets a caller compare directly against an expected page, as the long-list test
        // does.
        return -1;
    }
    // The index of the first line equal to `line` at or after `from`; -1 when none.
    int lineOf(const std::string& line, int from = 0) const {
        // A linear scan that lets `expect` resume just past its previous match.
        for (size_t i = size_t(from); i < lines.size(); ++i)
            if (lines[i] == line) return int(i);
        return -1;
    }
    // Every line of `present` is on the sheet, in this order; no text of `absent` is anywhere.
    void expect(const std::vector<std::string>& present, const std::vector<std::string>& absent = {}) const {
        // `at` is one past the last line found, so each entry of `present` must come strictly
        // after the previous one. A line listed twice, such as "CREDIT INSURANCE:", must therefore
        // appear twice on the sheet.
        int at = 0;
        for (const std::string& line : present) {
            const int i = lineOf(line, at);
            // On a miss, the whole sheet text is printed so the failure shows where the order
            // broke.
            EXPECT_GE(i, 0) << "missing or out of order: " << line << "\n" << pages.all();
            // The cursor moves only on a hit, so after a missing line the next entry is searched
            // from the same place and one miss does not cascade.
            if (i >= 0) at = i + 1;
        }
        // Absent texts are substrings of the whole sheet, not whole lines. For example, "Insured
        // Party" also rules out "Insured Party 2:", and "Level Life" rules out "Level Life
        // Premium".
        const std::string all = pages.all();
        for (const std::string& text : absent)
            EXPECT_EQ(all.find(text), std::string::npos) << text;
    }
};

} // namespace

// Each test holds its own qvtest::WorkFolder for as long as the test runs.
class BskLoan : public ::testing::Test {
protected:
    qvtest::WorkFolder work;
};

TEST_F(BskLoan, FullSheet) {
    // The full fixture fills every loan section, so one ordered pass checks the layout of all of
    // them.
    const Sheet sheet(statustest::fixture("PrintBSK_loan_full.txt"));
    // The printed log must not mention "exception" anywhere.
    EXPECT_EQ(sheet.pages.out.find("exception"), std::string::npos) << sheet.pages.out;
    // The present lines are searched in sheet order across page breaks, so each block below must
    // follow the previous one.
    sheet.expect(
        {
            "Customer Data Summary",
            "Borrower: Alice M Abbott SSN: 123-45-6789 Cust #: C-100 Maiden Name: Lowe",
            "Street Address: 12 N Elm St Macon GA 31201-0042 Phone: 478-555-0100 12 Time at Addr: 3y 4m",
            // The PIN is cut at its 0.3-in stop.
            "Mailing Addr: PO Box 9 Macon GA 31202 Birthday: 01/02/1970 CB PIN: 12345",
            "Employer: Acme Mills Macon GA Phone: 478-555-0199 Time at Emp: 10y m",
            "Position: Foreman Gross Salary: 52,000 Annual OT Bonus: 1,200 Annual Oth Inc: 300 Monthly",
            "Relative: Ann Doe Perry Sister Yes Checking? Yes Savings? No",
            "Friend: Bob Roe 478-555-0123 Res Status: Own",
            // Second borrower: no ZIP+4, and a relative's address without a relative.
            "Co-Borrower: Brian Roe Jr SSN: 123-45-6789 Cust #: C-200 Maiden Name: Lowe",
            "Street Address: 12 N Elm St Macon GA 31201 Phone: 478-555-0100 12 Time at Addr: 3y 4m",
            "Relative: Checking? Yes Savings? No",
            "Transaction Summary",
            "Loan Policy: Retail Specific Loan Purpose: Car",
            "New Funds Amount: $12,000.00 Amt: $2,500.00 Loan No: 660001",
            "Credit Bureau: Equifax Total Req Amt: $12,000.00",
            "Classification Data",
            "Application No: A-2041 Branch: 12 Main 555-0100 Employee Loan: Yes",
            "Application Date:04/28/2024 10:15 Region: 3 Central Reg O Loan: No",
            "Loan No: 770012 Loan Type: Installment Professional Services:No",
            "Loan Officer: 17 Pat Quinn Large Line: Yes",
            "Collection Officer: Lee Buy Rate: 1,234.500",
            "Primary Coll Code: AUTO Dealer: 88 Best Autos",
            "Automatic Payments: 061000104 Checking1234",
            "Collateral Summary",
            "Reg Purchase Collateral Cross",
            "Type Description State Value Money Code Pledge",
            "Vehicle 2022 Ford F-150 GA $30,000.00 Yes 41 660001",
            "Savings Share 01 $1,500.25 No",
            "TOTAL $31,500.25",
            "HMDA Data",
            "Date of Action: 05/01/2024 Amount in Thousands ($000): 125",
            "Property: 12 Elm St, Macon, GA 31201-0042 Preapproval: Not requested HOEPA: No",
            "Property Type: One to four Lien Status: First Rate Spread: 1.25",
            "MSA No: 31420 County Code: 021 Occupancy: Owner",
            "State Code: 13 Census Tract: 0104.00",
            "Sex Ethnicity Race/National Origin",
            // A race text that would pass the race column starts the next line, whole.
            "Borrower: Female Not Hispanic American Indian or Alaska Native, Asian Indian and Other Asian,",
            "Black or African American, Native Hawaiian or Other Pacific Islander, White",
            "Co-Borrower: Male Hispanic White",
            "Purchaser Type: Not sold",
            "Payment Data",
            "INSTALLMENT LOAN (FIXED RATE)",
            "Financed In Cash",
            "LOAN AMOUNT: $12,000.00",
            "Documentation fee $100.00",
            // Only "true" is financed; "1,000.50" counts 1000.50, "abc" 0.
            "Title fee $1,000.50",
            "Recording fee $0.00",
            "CREDIT INSURANCE:",
            "Level Life: $12.50",
            "Disability: $40.00",
            // Cash: the title fee and both premiums (paid in cash).
            "NOTE AMOUNT: $12,345.60 $1,053.00",
            "TOTAL INTEREST: $1,850.25",
            "TOTAL OF PAYMENTS: $14,195.85",
            "DISBURSEMENTS:",
            // No forwarding account in the payment data.
            "Transfer DDA A-77 for further credit to Alice Abbott $1,000.00",
            "Check Best Autos 5501 $11,000.50",
            "$12,000.50",
            "PAYMENT CALCULATION:",
            "No of Pymts Amount Due",
            "6 120.50 - 130.00 Interest Quarterly beginning on 06/01/2024",
            "59 236.60 Principal Monthly beginning on 06/02/2024",
            "1 1,500.00 Final payment due 05/01/2029",
            "Interest Method: Actual/365",
            "Disbursement Date 05/02/2024",
            "Due Date: 05/01/2029",
            "Periods to Amortize: 60",
            "INTEREST SELECTION:",
            "Interest Rate: 7.250",
            "CREDIT INSURANCE:",
            "Credit Insurance Information:",
            "Insurance State: GA Insurance Coverage Basis: Gross",
            "Insured Party 2: Brian Roe",
            "Level Life Premium: 12.50 (Joint) Expiration Date: 05/01/2029",
            "Disability Premium: 40.00 (Single) Expiration Date: 05/03/2029",
        },
        // A premium of 0.00 is absent; both HMDA and CRA flagged: no CRA section; a
        // payment type of more than one character: no fees or initial disbursements.
        {"Decreasing Life", "Insured Party 1:", "CRA Data", "Fees and Charges", "Initial Disbursements"});
}

// The collateral and the fee lists run on to further pages under the page header,
// without their column headings again; both sections start on a page of their own.
TEST_F(BskLoan, LongListsRunOnToFurtherPages) {
    // The long fixture's collateral and fee lists are long enough to break across pages.
    const Sheet sheet(statustest::fixture("PrintBSK_loan_long.txt"));
    // Five pages of loan sections, then the decision sections.
    ASSERT_GE(sheet.pages.texts.size(), 6u) << sheet.pages.all();
    // Every page, not just the first, must open with the two frame lines: the page number and the
    // application/borrower line.
    for (size_t p = 0; p < sheet.pages.texts.size(); ++p) {
        const std::vector<std::string> lines = statustest::lines(sheet.pages.texts[p]);
        ASSERT_GE(lines.size(), 3u);
        // The page number in the frame is 1-based, p + 1, while `p` indexes `texts` from 0.
        EXPECT_EQ(lines[0], "Page " + std::to_string(p + 1) + " Printed: <now>");
        EXPECT_EQ(lines[1], "A-2041 Abbott Alice M C-100");
    }
    // Checks a page's lines starting at index 2, just under the two frame lines. Because `at()` is
    // used, a page that is too short fails with an exception rather than reading past its end.
    const auto pageStartsWith = [&](int page, const std::vector<std::string>& lines) {
        const std::vector<std::string> text = statustest::lines(sheet.pages.texts[size_t(page)]);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(text.at(i + 2), lines[i]) << "page " << page + 1;
    };
    // Index 1 is the second page, so the collateral section begins a fresh page with its headings
    // right under the frame.
    pageStartsWith(1, {"Collateral Summary", "Reg Purchase Collateral Cross"});
    // The third page opens directly on an item row, which shows the column headings are not
    // repeated.
    pageStartsWith(2, {"Vehicle Item 69 $7,800.00"});
    pageStartsWith(3, {"Fees and Charges", "Financed In Cash", "Fee 01 $1.25"});
    pageStartsWith(4, {"Fee 70 $70.25"});
    // Item 68 is the last row on the second page and item 69 the first on the third, which pins
    // where the collateral break falls.
    EXPECT_EQ(sheet.pageOf("Vehicle Item 68 $7,700.00"), 1);
    // The same check for fees: fee 69 closes the fourth page and fee 70 opens the fifth.
    EXPECT_EQ(sheet.pageOf("Fee 69 $69.25"), 3);
    // The item values shown fit 100·n + 900 (item 68 is $7,700, item 80 is $8,900). Over 80 items
    // that gives 324,000 + 72,000 = 396,000. The fees shown fit n + 0.25: the odd ones financed
    // sum to 1,600 + 10 = 1,610, and the even ones in cash to 1,640 + 10 = 1,650.
    sheet.expect({"Vehicle Item 80 $8,900.00", "TOTAL $396,000.00", "CRA Data",
                  "Loan Type: Small business Business/Farm Gross Annual Revenue: Under $1 million",
                  "Loan Amount: 125000 Loan Address: 9 Mill Rd", "MSA No: 31420 Loan Zip: 31201",
                  "Census Tract: 0104.00 Income in Thousands: 64",
                  // Odd fees financed, even ones in cash.
                  "Fee 80 $80.25", "$1,610.00 $1,650.00", "Initial Disbursements",
                  "Check Ann Doe 101 $1,234.50",
                  // The initial disbursements show the forwarding account; an empty type
                  // leaves the description starting with its account type.
                  "Transfer for further credit to Credit Union S-9 $100.00",
                  "DDA for further credit to Brian Roe $0.00", "Total Disbursements: $1,334.50"},
                 {"Payment Data", "HMDA Data", "No Fees and Charges"});
    // The "Financed In Cash" heading appears exactly once in all lines, so the fee continuation
    // page does not repeat it.
    EXPECT_EQ(std::count(sheet.lines.begin(), sheet.lines.end(), "Financed In Cash"), 1);
}

// Each section without data: labels with empty values, or nothing where the section needs data.
TEST_F(BskLoan, EmptyForms) {
    // A sheet holding nothing but the version entry.
    const Sheet sheet(sheetOf({}));
    EXPECT_EQ(sheet.pages.out.find("exception"), std::string::npos) << sheet.pages.out;
    // The decision sections follow the loan sections.
    ASSERT_GE(sheet.pages.texts.size(), 1u);
    // Only the first page is read, so every expected line must fit on it ahead of the decision
    // sections.
    const std::vector<std::string> lines = statustest::lines(sheet.pages.texts[0]);
    const std::vector<std::string> expected = {
        "Customer Data Summary",
        "Transaction Summary",
        "Product Description:",
        "Loan Policy: Consumer Specific Loan Purpose:",
        "New Funds Amount: $0.00 Amt: $0.00 Loan No:",
        "Credit Bureau: Total Req Amt: $0.00",
        "Classification Data",
        "Application No: Branch: Employee Loan:",
        "Application Date: Region: Reg O Loan:",
        "Loan No: Loan Type: Professional Services:",
        "Loan Date: Loan Class: Restructured Debt:",
        "Loan Officer: Large Line:",
        "Collection Officer: Buy Rate: 0.000",
        "Primary Coll Code: Dealer:",
        "Automatic Payments:",
        "Collateral Summary",
        "CRA Data",
        "Loan Type: Business/Farm Gross Annual Revenue:",
        "Loan Number: Affiliate:",
        "Loan Amount: Loan Address:",
        "Action Taken: Loan City:",
        "Action Taken Date: Loan State:",
        "MSA No: Loan Zip:",
        "State Code: County Code:",
        "Census Tract: Income in Thousands:",
        "Fees and Charges",
        "No Fees and Charges",
    };
    // Unlike `expect`, this compares the exact run of lines, so any extra or reordered line
    // between the first heading and "Officer Comments" fails.
    const auto first = std::find(lines.begin(), lines.end(), "Customer Data Summary");
    ASSERT_NE(first, lines.end());
    // If "Officer Comments" is missing, the slice runs to the end of the page and the comparison
    // fails on the extra lines.
    EXPECT_EQ(std::vector<std::string>(first, std::find(first, lines.end(), "Officer Comments")), expected);
}

// Small sheets: the gates of the sections, the schedule types, and the value rules.
TEST_F(BskLoan, Cases) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> present, absent;
    };
    // The balloon schedule every case below starts from. Amounts such as "$1,236.6" and "5,000"
    // are printed as 1,236.60 and 5,000.00, and anPmtTypD "Balloon" appears uppercased as the
    // "BALLOON LOAN" heading.
    const Entries schedule = {
        {"anPmtTypD", "Balloon"},     {"anDueDt", "06/01/2012"},  {"anBalloonPmt", "5,000"},
        {"anIntNumPmt", "11"},        {"anMinIntPmt", "10"},      {"anMaxIntPmt", "12.5"},
        {"anPmtPrdD", "Monthly"},     {"anIntPmtPrdD", "Yearly"}, {"anInt1stPmtDt", "07/01/2011"},
        {"an1stPmtDt", "08/01/2011"}, {"anPmtAmt", "$1,236.6"}};
    // The schedule entries with some replaced or added.
    auto withSchedule = [&](const Entries& more) {
        // Works on a copy, so each case starts from the unchanged schedule.
        Entries cd = schedule;
        for (const auto& [key, text] : more) {
            const auto at =
                std::find_if(cd.begin(), cd.end(), [&key = key](const auto& e) { return e.first == key; });
            // A key already in the schedule has its value replaced in place, keeping its position;
            // a new key is appended.
            if (at != cd.end())
                at->second = text;
            else
                cd.push_back({key, text});
        }
        return cd;
    };
    // The payment count drives the rows. anNumPmt "60" gives 59 regular payments plus 1 final, and
    // "2" gives 1 + 1. With "1" the regular-payment row disappears, and with "sixty" (not a whole
    // number) no schedule rows are drawn at all.
    const Case cases[] = {
        {"schedule 2; insurance not selected",
         sheetOf(withSchedule(
             {{"anPmtTypR", "2"}, {"anCLifeInsD", "None"}, {"anCLifeInsLPrm", "5"}, {"anAtInsPrty", "Ann"}})),
         {"BALLOON LOAN", "LOAN AMOUNT: $0.00", "NOTE AMOUNT: $0.00 $0.00", "DISBURSEMENTS:", "$0.00",
          "No of Pymts Amount Due", "1 5,000.00 One Payment due on 06/01/2012",
          "Interest Method:", "Interest Rate: 0.000"},
         {"CREDIT INSURANCE:", "Level Life", "Insured Party", "Periods to Amortize:"}},
        {"schedule 3",
         sheetOf(withSchedule({{"anPmtTypR", "3"}})),
         {"11 10.00 - 12.50 Interest Monthly beginning on 07/01/2011", "1 5,000.00 On 06/01/2012"},
         {}},
        {"schedule 4 with one payment",
         sheetOf(withSchedule({{"anPmtTypR", "4"}, {"anNumPmt", "1"}})),
         {"11 10.00 - 12.50 Interest Yearly beginning on 07/01/2011",
          "1 5,000.00 Final payment due 06/01/2012"},
         {"Principal Monthly"}},
        {"other schedule",
         sheetOf(withSchedule({{"anPmtTypR", "7"}, {"anNumPmt", "60"}})),
         {"59 1,236.60 Monthly beginning 08/01/2011", "1 5,000.00 Final Payment due 06/01/2012"},
         {}},
        {"other schedule without a period",
         sheetOf(withSchedule({{"anNumPmt", "2"}, {"anPmtPrdD", ""}, {"anPmtTypD", "X"}})),
         {"X LOAN", "1 1,236.60 08/01/2011", "1 5,000.00 Final Payment due 06/01/2012"},
         {}},
        {"other schedule, no whole count",
         sheetOf(withSchedule({{"anNumPmt", "sixty"}})),
         {"No of Pymts Amount Due", "Interest Method:"},
         {"Final Payment due", "beginning"}},
        {"irregular schedule",
         sheetOf(withSchedule({{"anPmtTypR", "5"}}),
                 {{"payments",
                   {{{"irrNumPmt", "1"},
                     {"irrPmt", "100"},
                     {"irrPrnIntD", "Interest"},
                     {"irrPmtPrdD", "Monthly"},
                     {"irr1stPmtDt", "07/01/2024"}},
                    {{"irrNumPmt", "12"},
                     {"irrPmt", "1,250"},
                     {"irrPrnIntD", "Both"},
                     {"irrPmtPrdD", "Monthly"},
                     {"irr1stPmtDt", "08/01/2024"}},
                    {{"irrNumPmt", "1"}, {"irrPmt", "5000"}, {"irr1stPmtDt", "08/01/2025"}}}}}),
         {"1 $100.00 Interest Monthly beginning 07/01/2024", "12 $1,250.00 Monthly beginning 08/01/2024",
          "1 $5,000.00 Final payment due 08/01/2025", "Interest Method:"},
         {}},
        {"insurance selected without insured parties; premiums not paid in cash",
         sheetOf({{"anPmtTypD", "I"},
                  {"anAHInsD", "Single"},
                  {"anCLifeInsLPrm", "0.0"},
                  {"anAHInsPrm", "0"},
                  {"anCLifeInsDPrm", "5"},
                  {"anInsPrmPdCshC", "TRUE"},
                  {"anInsSt", "GA"}}),
         {"CREDIT INSURANCE:", "Decreasing Life: $5.00", "Disability: $0.00", "NOTE AMOUNT: $0.00 $0.00",
          "Interest Rate: 0.000", "CREDIT INSURANCE:", "Credit Insurance Information:",
          "Insurance State: GA Insurance Coverage Basis:",
          "Decreasing Life Premium: 5.00 () Expiration Date:",
          "Disability Premium: 0.00 (Single) Expiration Date:"},
         {"Level Life", "Insured Party"}},
        {"HMDA flag in capitals; CRA drawn beside it",
         sheetOf({{"hmAppC", "TRUE"}, {"craAppC", "true"}, {"craZipPlus", "6789"}}),
         {"CRA Data", "MSA No: Loan Zip: -6789"},
         {"HMDA Data"}},
        {"HMDA without CRA; sparse monitoring data",
         sheetOf({{"hmAppC", "true"},
                  {"craAppC", "false"},
                  {"hmCity", "Macon"},
                  {"hmZip", "31201"},
                  {"hmAtGdrD", "Female"},
                  {"hmCoatRc3D", "White"}}),
         {"HMDA Data", "Property: , Macon 31201 Preapproval: HOEPA:", "Borrower: Female",
          "Co-Borrower: White", "Purchaser Type:"},
         {"CRA Data"}},
        {"payment type of two characters",
         sheetOf({{"anPmtTypD", "In"}}, {{"disbursements", {{{"dsbType", "Check"}, {"dsbAmt", "5"}}}}}),
         {"IN LOAN", "Check $5.00"},
         {"Fees and Charges", "Initial Disbursements"}},
        {"one-character payment type: fees and initial disbursements",
         sheetOf({{"anPmtTypD", "S"}},
                 {{"fees", {{{"anFeeDesc", "Flood"}, {"anFeeFinC", "True"}, {"anFeeAct", "1,010"}}}},
                  {"disbursements",
                   {{{"dsbType", "Check"},
                     {"dsbName", "Payee"},
                     {"dsbCkNum", "1001"},
                     {"dsbAmt", "$1,234.5"}}}}}),
         {"Fees and Charges", "Flood $1,010.00", "$0.00 $1,010.00", "Initial Disbursements",
          "Check Payee 1001 $1,234.50", "Total Disbursements: $1,234.50"},
         {"No Fees and Charges"}},
        {"value rules",
         sheetOf({{"anReqD", "New"},
                  {"anNwReq", "$1,234.5"},
                  {"!EmpLoan", "false"},
                  {"!RegOLoan", "yes"},
                  {"anBuyRate", "7.25"},
                  {"anAutoPmtC", "TRUE"},
                  {"anAutoRtNum", "061000104"},
                  {"anAppBrD", ""},
                  {"brName", "Main"}},
                 {{"collateral", {{{"clType", "Boat"}, {"clVal", "4,000"}, {"clPurch", "N"}}}}}),
         {"New Funds Amount: $1,234.50", "Application No: Branch: Main Employee Loan: No",
          "Application Date: Region: Reg O Loan: No", "Collection Officer: Buy Rate: 7.250",
          "Automatic Payments:", "Boat $4,000.00 No"},
         {"061000104", "TOTAL"}},
    };
    // Each case is drawn on its own sheet, and SCOPED_TRACE names the case in any failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet sheet(c.data);
        EXPECT_EQ(sheet.pages.out.find("exception"), std::string::npos) << sheet.pages.out;
        sheet.expect(c.present, c.absent);
    }
}
