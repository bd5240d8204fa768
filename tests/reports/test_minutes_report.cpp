// The loan minutes through the library entry: runs of underwriters each on their own
// pages with their figures in the footer, a page break inside a run, the summary page,
// an underwriter list shorter than the branch list, a repeated row left out, and the
// columns of the four modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_register_support.h"

using namespace statustest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Passed as the title of every print in this file and expected back as one line of each page's
// header.
const std::string kTitle = "Loan Committee Minutes";
// The approved layout's column headings as they extract, an upper and a lower line; the
// demonstration minutes and the wrong-tag case expect these same two lines whatever mode they are
// printed in.
const std::string kApprovedHeadings[] = {
    "Primary Borrower Approval Loan Interest Collateral",
    "App ID Last Name First Name Branch Product Type Date Amount Rate Purpose Code Code"};

// The footer reads left to right: page, the run's figures, the stamp.
std::vector<std::string> header(int page, const std::string& run, const std::string& dates) {
    // Page number, the run's figures and the stamp extract as one line, followed by the bank, the
    // title and the date range; "<now>" is how the stamp is expected to read.
    return {"Page " + std::to_string(page) + " " + run + " Printed: <now>", "Prairie Trust Bank", kTitle,
            dates};
}

// Cuts a page's lines to at most n, so a page is compared on its header and headings only; a page
// shorter than n comes back whole and then fails the comparison.
std::vector<std::string> firstLines(const std::string& page, size_t n) {
    std::vector<std::string> l = lines(page);
    l.resize(std::min(n, l.size()));
    return l;
}

// Only this prefix makes the data object read the map; the wrong-tag test shows another prefix
// leaves every field unread and is logged.
std::string minutesData(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>LoanMinutesData<>" + mapText(entries);
}

} // namespace

TEST(MinutesReport, RunsPagesAndSummaryFromTheFixture) {
    WorkFolder work;
    const Pdf pdf =
        printReport("PrintLoanMinutesApproved", fixture("PrintLoanMinutes.txt"), kTitle, "min.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    // Five run pages and the summary page.
    ASSERT_EQ(pdf.pages, 6);
    const std::string dates = "03/01/2024 - 03/31/2024";
    // The first run fills two pages, so its figures stand in both footers; Ann Lee comes back as a
    // new run after Bob Ray, and the last run has no underwriter name.
    const std::vector<std::string> runs = {"Ann Lee, 45 apps, $116,570.50", "Ann Lee, 45 apps, $116,570.50",
                                           "Bob Ray, 3 apps, $30,030.30", "Ann Lee, 2 apps, $21,010.10",
                                           "2 apps, $5,000.00"};
    for (int p = 0; p < 5; ++p) {
        std::vector<std::string> h = header(p + 1, runs[p], dates);
        h.insert(h.end(), std::begin(kApprovedHeadings), std::end(kApprovedHeadings));
        EXPECT_EQ(firstLines(pdf.texts[p], h.size()), h) << "page " << p + 1;
    }
    // Sorted by branch, then by application id as a number; the repeated first row is gone.
    const std::vector<std::string> page1 = lines(pdf.texts[0]);
    // Index 6 is the first row, after the four header lines and the two heading lines.
    EXPECT_EQ(page1[6], "5 Fischer Pat B01 Auto 03/06/2024 $ 1,050.50 7.50% Refinance C1");
    EXPECT_EQ(page1[7], "12 Duarte Pat B01 Home Equity 03/13/2024 $ 1,120.20 5.20% Purchase C0");
    // The long product type stops at its cell's edge.
    EXPECT_EQ(page1[8],
              "19 Baines Pat B01 Mortgage 30-year fixed rate 03/20/2024 $ 1,190.90 6.90% Refinance C3");
    // Rows on the first two pages must add up to the first run's 45, so the page break splits the
    // run without losing or repeating a row.
    const size_t onFirst = page1.size() - 6;
    EXPECT_EQ(onFirst + lines(pdf.texts[1]).size() - 6, 45u);
    // Page 3 starts Bob Ray's run with its own header.
    EXPECT_EQ(lines(pdf.texts[2])[6], "900 Abbott Pat B02 Auto 03/05/2024 $ 10,000.00 5.00% Purchase C0");
    // Rows past the end of the underwriter list form the run of the empty underwriter.
    EXPECT_EQ(lines(pdf.texts[4]).back(), "7001 Zeller Kim B04 Auto 03/30/2024 $ 2,500.00 6.25% Purchase C9");

    // One line per run in print order, then the total: 45 + 3 + 2 + 2 = 52 apps and 116,570.50 +
    // 30,030.30 + 21,010.10 + 5,000.00 = 172,610.90.
    EXPECT_EQ(lines(pdf.texts[5]),
              (std::vector<std::string>{"Page 6 Printed: <now>", "Prairie Trust Bank", kTitle,
                                        "Summary of " + dates, "Underwriter Apps Loan Total",
                                        "Ann Lee 45 $ 116,570.50", "Bob Ray 3 $ 30,030.30",
                                        "Ann Lee 2 $ 21,010.10", "2 $ 5,000.00", "TOTAL: 52 $ 172,610.90"}));
    // The dropped row is named by its 1-based position and its app id, together with the row it
    // repeats.
    EXPECT_EQ(miniLogLines(),
              std::vector<std::string>{"PrintLoanMin: row 51 (appId 5) left out: same as row 1"});
}

// One row with one underwriter gives a single run page plus the summary in every mode.
TEST(MinutesReport, ColumnsOfEachMode) {
    WorkFolder work;
    // Only some columns are given, so the names, product type and codes stay blank and drop out of
    // the extracted row.
    const std::string data = minutesData({{"bankName", "B"},
                                          {"appId", listText({"7"})},
                                          {"branch", listText({"B1"})},
                                          {"amt", listText({"1234.5"})},
                                          {"date", listText({"04/02/2024"})},
                                          {"intRate", listText({"6.5"})},
                                          {"status", listText({"Pending"})},
                                          {"undrWriter", listText({"Uma"})}});
    struct Case {
        const char* type;
        std::vector<std::string> headingsAndRow;
    } cases[] = {
        {"PrintLoanMinutesApproved",
         {"Primary Borrower Approval Loan Interest Collateral",
          "App ID Last Name First Name Branch Product Type Date Amount Rate Purpose Code Code",
          "7 B1 04/02/2024 $ 1,234.50 6.5%"}},
        {"PrintLoanMinutesDenied",
         {"Primary Borrower Denial Loan", "App ID Last Name First Name Branch Product Type Date Amount",
          "7 B1 04/02/2024 $ 1,234.50"}},
        {"PrintLoanMinutesInProcessCondApproved",
         {"Primary Borrower Loan Status Current",
          "App ID Last Name First Name Branch Product Type Amount Date Status",
          "7 B1 $ 1,234.50 04/02/2024 Pending"}},
        {"PrintLoanMinutesInProcessWithdrawn",
         {"Primary Borrower Loan Status Current",
          "App ID Last Name First Name Branch Product Type Amount Date Status",
          "7 B1 $ 1,234.50 04/02/2024 Pending"}},
    };
    for (const Case& c : cases) {
        const Pdf pdf = printReport(c.type, data, kTitle, "min.pdf");
        ASSERT_EQ(pdf.pages, 2) << c.type;
        const std::vector<std::string> page = lines(pdf.texts[0]);
        // Footer line, bank and title, with no date line since the data has no dates, then the two
        // heading lines and the row.
        ASSERT_EQ(page.size(), 6u) << c.type;
        // One application reads "1 app", and 1234.5 is printed with a thousands separator and two
        // decimals.
        EXPECT_EQ(page[0], "Page 1 Uma, 1 app, $1,234.50 Printed: <now>") << c.type;
        EXPECT_EQ(std::vector<std::string>(page.begin() + 3, page.end()), c.headingsAndRow) << c.type;
    }
}

TEST(MinutesReport, DemoWrongTagAndNoDates) {
    WorkFolder work;
    // The demonstration minutes print the approved layout whatever the mode.
    Pdf pdf = printReport("PrintLoanMinutesDenied", "", kTitle, "min.pdf");
    ASSERT_EQ(pdf.pages, 2);
    std::vector<std::string> page = lines(pdf.texts[0]);
    EXPECT_EQ(page[0], "Page 1 5 apps, $90,500.00 Printed: <now>");
    EXPECT_EQ(page[4], kApprovedHeadings[0]);
    // The demonstration rows carry no rate, so the rate cell prints a bare "%".
    EXPECT_EQ(page[6], "23 Anderson Alice 54 Credit card 23-Apr-01 $ 10,000.00 %");
    EXPECT_EQ(page[7], "232 Ellison Emma 58 Home Equity 23-Apr-01 $ 45,000.00 %");
    EXPECT_EQ(page.back(), "767 Dalton Derek 55 Personal 30-Apr-01 $ 7,500.00 %");
    EXPECT_EQ(lines(pdf.texts[1]).back(), "TOTAL: 5 $ 90,500.00");

    // Another tag: headings, no rows, a summary of the total alone; no date lines.
    pdf = printReport("PrintLoanMinutesApproved", "<>Other<>" + mapText({{"bankName", "X"}}), kTitle,
                      "min.pdf");
    ASSERT_EQ(pdf.pages, 2);
    page = lines(pdf.texts[0]);
    EXPECT_EQ(page, (std::vector<std::string>{"Page 1 0 apps, $0.00 Printed: <now>", kTitle,
                                              kApprovedHeadings[0], kApprovedHeadings[1]}));
    EXPECT_EQ(lines(pdf.texts[1]),
              (std::vector<std::string>{"Page 2 Printed: <now>", kTitle, "Underwriter Apps Loan Total",
                                        "TOTAL: 0 $ 0.00"}));
    // The rejection is logged once, its line beginning with the message and then the text.
    ASSERT_EQ(miniLogLines().size(), 1u);
    EXPECT_EQ(miniLogLines()[0].rfind("Not a <>LoanMinutesData<> object string: ", 0), 0u);
}

TEST(MinutesReport, UnsortedRowsKeepTheirOrderAndAlternatingRunsBreakPages) {
    WorkFolder work;
    // No sort column is given, and only the end date; the amount list is one short and its second
    // value is no number.
    const std::string data = minutesData({{"bankName", "B"},
                                          {"startDate", ""},
                                          {"endDate", "12/31/2024"},
                                          {"appId", listText({"009", "3", "12"})},
                                          {"branch", listText({"X", "Y", "Z"})},
                                          {"amt", listText({"100", "abc"})},
                                          {"undrWriter", listText({"A", "B", "A"})}});
    // The underwriters alternate A, B, A, so each row is its own run on its own page, with the
    // summary as page 4.
    const Pdf pdf = printReport("PrintLoanMinutesDenied", data, kTitle, "min.pdf");
    ASSERT_EQ(pdf.pages, 4);
    // "009" prints as given; "abc" and the missing third amount both print as $0.00.
    const char* rows[] = {"009 X $ 100.00", "3 Y $ 0.00", "12 Z $ 0.00"};
    const char* footers[] = {"A, 1 app, $100.00", "B, 1 app, $0.00", "A, 1 app, $0.00"};
    for (int p = 0; p < 3; ++p) {
        const std::vector<std::string> page = lines(pdf.texts[p]);
        EXPECT_EQ(page[0], "Page " + std::to_string(p + 1) + " " + footers[p] + " Printed: <now>");
        EXPECT_EQ(page.back(), rows[p]);
        // Six lines again, so no date line is printed when only the end date is set.
        EXPECT_EQ(page.size(), 6u);
    }
    // Only the first amount is a number, so the total is $100.00 over three apps.
    EXPECT_EQ(lines(pdf.texts[3]).back(), "TOTAL: 3 $ 100.00");
}
