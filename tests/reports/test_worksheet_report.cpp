// The Underwriter's Worksheet through the library entry: a worksheet whose creditors run
// onto a second page, one without income, the demonstration worksheet, and the figures
// the credit decision rests on (totals, income, debt-to-income ratio) read back from
// the page text with pdftotext.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_status_support.h"

using namespace statustest;
using qvtest::mapText;
using qvtest::WorkFolder;

namespace {

// The report type of every request here; printWorksheet passes it to printReport with the title
// and file name each print is expected to carry.
const std::string kType = "PrintUnderwritersWorksheet";
// 612 by 792 points is 8.5 by 11 inches at 72 points per inch: a portrait US letter page.
const std::string kPortraitLetter = "612 x 792 pts (letter)";

// Every test prints through this one call; an empty data string gives the demonstration worksheet.
Pdf printWorksheet(const std::string& data) {
    return printReport(kType, data, "Underwriter's Worksheet", "uwr.pdf");
}

// The half-open range [from, to) of v; both bounds must lie within v.size(), which is why each
// caller asserts the page's line count before slicing.
std::vector<std::string> slice(const std::vector<std::string>& v, size_t from, size_t to) {
    return {v.begin() + from, v.begin() + to};
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Whole-line equality, not a substring search, so "(Indicate Source)" alone does not match
// "(Indicate Source) Rental".
bool hasLine(const std::vector<std::string>& page, const std::string& line) {
    return std::find(page.begin(), page.end(), line) != page.end();
}

} // namespace

TEST(WorksheetReport, CreditorsRunOntoASecondPageAndEveryBlockFollows) {
    WorkFolder work;
    const Pdf pdf = printWorksheet(fixture("PrintUWR_full.txt"));
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kPortraitLetter);
    ASSERT_EQ(pdf.pages, 2);
    const std::vector<std::string> p1 = lines(pdf.texts[0]), p2 = lines(pdf.texts[1]);
    // Asserting exactly 60 lines keeps slice(p1, 0, 8) and p1.back() in range and pins where the
    // page breaks.
    ASSERT_EQ(p1.size(), 60u);
    EXPECT_EQ(slice(p1, 0, 8),
              (std::vector<std::string>{"Printed: <now>", "First Prairie Savings Bank",
                                        "Date 01/15/2024 Purpose Home Equity Second Rep R12 SIC 6021",
                                        "Borrower Last1 Jr, First1 / Last2, First2",
                                        "Amount of Contract $12,500.00 Deposit $1,000.00 Other Fin $0.00",
                                        "Amount to Finance $12,500.00 Other Fin Text None",
                                        "Creditor Account Number Monthly Payment Balance",
                                        "Creditor 70 ACCT0070 $25.00 $70,000.00"}));
    // Page 1 ends with Creditor 18 and page 2 resumes with Creditor 17, so no grid row is dropped
    // or repeated at the break.
    EXPECT_EQ(p1.back(), "Creditor 18 ACCT0018 $25.00 $18,000.00");

    // The grid continues under the repeated header; balances written with separators
    // sort by value, ties by the texts from Z to A whatever their case, a "|" stays in
    // its creditor, a negative balance keeps its sign and sorts last, and the two
    // mortgage rows leave the grid for the proposed rows while counting in the total.
    // The fourth review note and the other comment types never print.
    ASSERT_EQ(p2.size(), 49u);
    // Only the "Printed" line and the bank name repeat before the grid continues; the column
    // headings do not.
    EXPECT_EQ(slice(p2, 0, 3), (std::vector<std::string>{"Printed: <now>", "First Prairie Savings Bank",
                                                         "Creditor 17 ACCT0017 $25.00 $17,000.00"}));
    // Indexes 3 to 13 hold Creditor 16 down to Creditor 06 and are not compared; index 14 onward
    // starts at the first 5,000.00 balance.
    EXPECT_EQ(
        slice(p2, 14, 49),
        (std::vector<std::string>{
            "Zeta Credit Z-1 $25.00 $5,000.00", "Creditor 05 ACCT0005 $25.00 $5,000.00",
            "alpha credit A-1 $25.00 $5,000.00", "Creditor 04 ACCT0004 $25.00 $4,000.00",
            "Creditor 03 ACCT0003 $25.00 $3,000.00", "Creditor 02 ACCT0002 $25.00 $2,000.00",
            "Big Card | Gold BC-77 $50.00 $1,234.50", "Creditor 01 ACCT0001 $25.00 $1,000.00",
            "Overpaid Card OC-1 $0.00 $-250.00", "Proposed 1st Mtg $1,200.00 $150,000.00",
            "Proposed 2nd Mtg $114.33 $12,500.00",
            // 72 debts at 25, 50, 0, 1,200.00 and 114.33; balances
            // 1,000 x (1 + ... + 70) + 5,000 x 2 + 1,234.50 - 250
            // + 150,000 + 12,500.
            "Total $3,164.33 $2,658,484.50", "Borrower CoBorrower",
            "Base Monthly Income: $4,000.00 $1,500.50", "Bonus Monthly Income: $500.00 $0.00",
            "Rental Income: $0.00 $0.00", "Other Income: $100.00 $50.00 $150.00",
            "(Indicate Source) Alimony Rental", "Total Monthly Payments Total Income D/I Ratio",
            // 3,164.33 / 6,150.50 = 51.448...%
            "$3,164.33 $6,150.50 51.45%", "Purchase Price/Appraised Value = $250,000.00 Par Buy-Up",
            "First Mortgage Balance = $150,000.00 0% 0.25%", "Proposed Second Lien = $12,500.00",
            "LTV = 80.00 %", "Date APPROVED DECLINED",
            "Subject to the following 3 conditions:", "Verify income Title search", "Flood certificate",
            // "Term" fills its cell exactly and is not cut.
            "Term 180 Rate 7.25 FICO Fees: 3 Description Amount Financed Points",
            "Loan Amount $12,500.00 720 Appraisal $1,250.00 X", "Payments $114.33 Origination $125.00 1.5",
            "Notes Recording $45.50", "Note one", "Note two", "Note three"}));
}

// Payments 75 + 1,025 = 1,100 and balances 1,500 - 40 = 1,460; with zero income the ratio prints
// as 0% rather than coming from a division.
TEST(WorksheetReport, WithoutIncomeTheRatioIsZeroAndTheDebtsStillAddUp) {
    WorkFolder work;
    const Pdf pdf = printWorksheet(fixture("PrintUWR_no_income.txt"));
    ASSERT_EQ(pdf.pages, 1);
    const std::vector<std::string> p = lines(pdf.texts[0]);
    for (const char* line :
         {"Borrower Solo, Sam", "Card One C1 $75.00 $1,500.00", "Card Two C2 $1,025.00 $-40.00",
          "Total $1,100.00 $1,460.00", "Base Monthly Income: $0.00", "Other Income: $0.00",
          "$1,100.00 $0.00 0%", "Subject to the following condition:", "Proof of income"})
        EXPECT_TRUE(hasLine(p, line)) << line;
    // No other-income source is given, so the source line is left out entirely.
    EXPECT_FALSE(hasLine(p, "(Indicate Source)"));
}

// With no data at all the page still prints its labels, with a placeholder bank name and zero
// figures.
TEST(WorksheetReport, DemonstrationWorksheetWhenThereIsNoData) {
    WorkFolder work;
    const Pdf pdf = printWorksheet("");
    ASSERT_EQ(pdf.pages, 1);
    const std::vector<std::string> p = lines(pdf.texts[0]);
    EXPECT_EQ(slice(p, 0, 5),
              (std::vector<std::string>{"Printed: <now>", "Demo Bank", "Date Purpose Rep SIC", "Borrower",
                                        "Amount of Contract $0.00 Deposit $0.00 Other Fin $0.00"}));
    EXPECT_TRUE(hasLine(p, "Total $0.00 $0.00"));
    EXPECT_TRUE(hasLine(p, "$0.00 $0.00 0%"));
    EXPECT_TRUE(hasLine(p, "Term Rate FICO"));
    // The demonstration worksheet has no conditions, so the conditions heading is absent.
    EXPECT_FALSE(hasLine(p, "Subject to the following condition:"));
}

// Income and ratio figures for small worksheets: one debt with the given payment,
// borrowers as given; each case lists lines its page must hold (and must not).
TEST(WorksheetReport, IncomeAndRatioCases) {
    // One worksheet per case: the borrowers' entries as map text, the payment of its single debt,
    // and the exact lines the page must and must not hold.
    struct Case {
        const char* what;
        Entries applicant, coBorrower; // empty: no such borrower
        std::string payment;
        std::vector<std::string> present, absent;
    };
    // Ratios traced: 1,500 / 4,000 = 37.50%; equal totals print 100% with no decimals; bonus 300 +
    // overtime 200 = 500, so 100 / 500 = 20.00%; 500 / (1,000 + 1,000) = 25.00%; no income gives
    // 0%.
    const std::vector<Case> cases = {
        {"applicant only, income with separators",
         {{"!grsMonSal", "4,000"}},
         {},
         "1,500",
         {"Base Monthly Income: $4,000.00", "$1,500.00 $4,000.00 37.50%"},
         {"(Indicate Source)"}},
        {"equal totals", {{"!grsMonSal", "1500"}}, {}, "1500", {"$1,500.00 $1,500.00 100%"}, {}},
        {"bonus and overtime add up",
         {{"!bonMonSal", "300"}, {"!bonMonOT", "200"}},
         {},
         "100",
         {"Bonus Monthly Income: $500.00", "$100.00 $500.00 20.00%"},
         {}},
        {"only the co-borrower has other income",
         {{"!grsMonSal", "1000"}},
         {{"!othMonInc", "$1,000"}},
         "500",
         {"Other Income: $0.00 $1,000.00", "(Indicate Source) Rental", "$500.00 $2,000.00 25.00%"},
         {"Other Income: $0.00 $1,000.00 $1,000.00"}},
        {"no borrower at all", {}, {}, "250", {"Base Monthly Income: $0.00", "$250.00 $0.00 0%"}, {}},
    };
    WorkFolder work;
    for (const Case& c : cases) {
        std::vector<std::string> borrowers;
        // An applicant entry is added whenever either borrower has entries, so a case with only a
        // co-borrower still puts an empty applicant first and keeps the co-borrower second.
        if (!c.applicant.empty() || !c.coBorrower.empty()) borrowers.push_back(qvtest::mapText(c.applicant));
        if (!c.coBorrower.empty()) borrowers.push_back(qvtest::mapText(c.coBorrower));
        // The single debt: one TableRecord holding creditor, account, the case's payment and a
        // fixed 900 balance.
        const std::string debt = "<>TableRecord<>" + mapText({{"recordData", mapText({{"Creditor", "Card"},
                                                                                      {"Account Number", "1"},
                                                                                      {"Payment", c.payment},
                                                                                      {"Balance", "900"}})}});
        // The first income source is empty and the second is "Rental", so in the co-borrower case
        // only "Rental" follows "(Indicate Source)".
        const std::string data =
            "<>UnderwritersWorksheet<>" +
            mapText({{"borrowers", listOf(borrowers)},
                     {"classificationData", mapText({{"atOthIncSrc", ""}, {"atOth2IncSrc", "Rental"}})},
                     {"trades", listOf({"<>TableTransaction<>" + mapText({{"records", listOf({debt})}})})}});
        const Pdf pdf = printWorksheet(data);
        ASSERT_EQ(pdf.pages, 1) << c.what;
        const std::vector<std::string> p = lines(pdf.texts[0]);
        // On a failure the whole page text is printed with the case, so the missing line can be
        // found.
        for (const std::string& line : c.present)
            EXPECT_TRUE(hasLine(p, line)) << c.what << ": " << line << "\n" << pdf.texts[0];
        for (const std::string& line : c.absent)
            EXPECT_FALSE(hasLine(p, line)) << c.what << ": " << line;
    }
}
